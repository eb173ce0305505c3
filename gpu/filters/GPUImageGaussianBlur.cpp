/*
 * Picks box-blur members by radius and wires them into the group. setRadius makes sure an output
 * texture exists, stores the premultiplied flag and calls buildFilters, which drops the old
 * members, creates one or two new ones and records which takes the input and which gives the
 * output. buildFilters reads the stored flag, so calling it directly uses the value of the last
 * setRadius.
 */
#include "gpu/filters/GPUImageGaussianBlur.h"

#include "gpu/filters/GPUImageBoxBlur.h"
#include "gpu/filters/GPUImageBoxBlurFilters.h"

void GPUImageGaussianBlur::setRadius(float radius, int passes, bool premultipliedValue)
{
    if (outputTexture == 0)
        createOutputTexture();
    premultiplied = premultipliedValue;
    buildFilters(radius, passes);
}

void GPUImageGaussianBlur::buildFilters(float radius, int passes)
{
    if (!(radius > 0.0f))
        radius = 0.0f; // NaN and negatives: the smallest blur
    const float half = radius * 0.5f;
    blurAmount = half;
    // getEntryMember reads the front of entryFilters while the new entry is pushed at the back, so
    // the old members have to go first.
    disposeFilters();

    GPUImageFilter* entry = nullptr;
    GPUImageFilter* exit = nullptr;
    if (half <= 1.5f)
    {
        auto* blur = new GPUImageFractionalBoxBlurFilter;
        blur->setPremultiplied(premultiplied);
        blur->setBlurSize(half);
        blur->setPasses(passes);
        entry = exit = blur;
    }
    else if (half <= 12.0f)
    {
        auto* blur = new GPUImageBoxBlur;
        blur->useProgramCache = groupName.isNotEmpty();
        blur->verifyCachedProgram = true;
        if (groupName.isNotEmpty())
            blur->programName = groupName + "GPUImageBoxBlur";
        blur->setupBoxBlur(half, 1.0f, passes, premultiplied);
        entry = exit = blur;
    }
    else
    {
        // Radius 60 gives half 30 and spread 3; only the first of the two filters is given that
        // spread.
        const float spread = half / 10.0f;
        auto* first = new GPUImageBox8BlurFilter;
        first->setPremultiplied(premultiplied);
        GPUImageBox4BlurFilter* second = nullptr;
        if (half * 2.0f <= 175.0f)
        {
            first->setPasses(passes);
            first->setBlurSpread(spread);
            second = new GPUImageBox8BlurFilter;
            second->setPremultiplied(premultiplied);
            second->setPasses(passes);
        }
        else
        {
            // Radius 200 gives half 100 and spread 10, so the first filter is spread 10 x 0.7 = 7.
            first->setPasses(4);
            first->setBlurSpread(spread * 0.7f);
            second = new GPUImageBox12BlurFilter;
            second->setPremultiplied(premultiplied);
            second->setPasses(3);
        }
        first->addTarget(second);
        entry = first;
        exit = second;
    }
    addFilter(entry);
    // A single member is both entry and exit, and must be added only once.
    if (exit != entry)
        addFilter(exit);
    entryFilters.push_back(entry);
    exitFilter = exit;
}

GPUImageFilter* GPUImageGaussianBlur::getEntryMember() const
{
    return entryFilters.empty() ? nullptr : dynamic_cast<GPUImageFilter*>(entryFilters.front());
}

GPUImageFilter* GPUImageGaussianBlur::getExitMember() const
{
    return dynamic_cast<GPUImageFilter*>(exitFilter);
}

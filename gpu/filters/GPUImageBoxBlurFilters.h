#pragma once

#include "gpu/GPUImageTwoPassFilter.h"

// Box blurs with a fixed set of taps along each pass's axis (vertical, then
// horizontal), stretched by a size uniform, and repeated `passes` times. The
// programs are cached under the class name and found by their texts, so a
// filter built with the alpha-weighted texts and one built without them each
// get their own.
class GPUImageFixedTapBlurFilter : public GPUImageTwoPassTextureSamplingFilter
{
public:
    GPUImageFixedTapBlurFilter() { useProgramCache = true; }

    // Builds both programs from the class's texts for the flag (the same texts
    // for both passes) and sets the size to 1.
    virtual bool setPremultiplied(bool flag);
    virtual void setPasses(int value) { passes = value; }
    bool renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture) override;

    // Stores the size (the blurSize or blurSpread the class's texts take)
    // and puts it into both passes' uniforms.
    void setSize(float value);

    int getPasses() const noexcept { return passes; }
    float getSize() const noexcept { return size; }
    bool isPremultiplied() const noexcept { return premultiplied; }

protected:
    struct Texts
    {
        const char* vertex;
        const char* fragment;
    };
    virtual Texts textsFor(bool premultiplied) const = 0;
    // The uniform that stretches the taps.
    virtual const char* sizeUniformName() const = 0;
    int passes = 1;
    float size = 1.0f;
    bool premultiplied = false;
};

// Three taps (0.4, 0.2, 0.4) blurSize texels apart: the blur of tiny radii.
class GPUImageFractionalBoxBlurFilter : public GPUImageFixedTapBlurFilter
{
public:
    virtual void setBlurSize(float value) { setSize(value); }
    juce::String getDefaultProgramName() const override { return "GPUImageFractionalBoxBlurFilter"; }

protected:
    Texts textsFor(bool premultiplied) const override;
    const char* sizeUniformName() const override { return "blurSize"; }
};

// The centre at half weight and two taps a side between texel pairs: a box of
// nine texels, its taps spread blurSpread times apart.
class GPUImageBox4BlurFilter : public GPUImageFixedTapBlurFilter
{
public:
    virtual void setBlurSpread(float value) { setSize(value); }
    float getBlurSpread() const noexcept { return size; }
    juce::String getDefaultProgramName() const override { return "GPUImageBox4BlurFilter"; }

protected:
    Texts textsFor(bool premultiplied) const override;
    const char* sizeUniformName() const override { return "blurSpread"; }
};

// Four taps a side: a box of seventeen texels, spread by blurSpread.
class GPUImageBox8BlurFilter : public GPUImageBox4BlurFilter
{
public:
    juce::String getDefaultProgramName() const override { return "GPUImageBox8BlurFilter"; }

protected:
    Texts textsFor(bool premultiplied) const override;
};

// Six taps a side: a box of twenty-five texels; the spread is not applied.
class GPUImageBox12BlurFilter : public GPUImageBox4BlurFilter
{
public:
    juce::String getDefaultProgramName() const override { return "GPUImageBox12BlurFilter"; }

protected:
    Texts textsFor(bool premultiplied) const override;
};

// Five taps of equal weight (the centre and 1.5 and 3.5 texels a side, times
// blurSize), every stored channel alike; there is no alpha-weighted form.
class GPUImageEqualWeightBoxBlurFilter : public GPUImageFixedTapBlurFilter
{
public:
    // Builds both programs and sets the size to 1.
    bool setUp() { return setPremultiplied(false); }
    virtual void setBlurSize(float value) { setSize(value); }
    juce::String getDefaultProgramName() const override { return "GPUImageEqualWeightBoxBlurFilter"; }

protected:
    Texts textsFor(bool premultiplied) const override;
    const char* sizeUniformName() const override { return "blurSize"; }
};

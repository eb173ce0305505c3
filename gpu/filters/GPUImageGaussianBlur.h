#pragma once

#include "gpu/GPUImageFilterGroup.h"

class GPUImageFilter;

// A blur close to a Gaussian at a cost that does not grow with the radius:
// one or two box-blur members (each blurring vertically, then horizontally,
// round after round), chosen by the radius:
//   radius up to 3:    a three-tap fractional blur, taps radius / 2 apart;
//   radius up to 24:   a box blur generated for half the radius;
//   radius up to 175:  two seventeen-texel box blurs, the first spread radius / 20;
//   larger:            a seventeen-texel box blur of 4 rounds spread radius / 20 x 0.7,
//                      then a twenty-five-texel one of 3 rounds.
// setRadius again replaces the members. With groupName set, the generated box
// blur's program is cached under groupName followed by "GPUImageBoxBlur".
class GPUImageGaussianBlur : public GPUImageFilterGroup
{
public:
    virtual void setRadius(float radius, int passes, bool premultiplied);
    virtual void buildFilters(float radius, int passes);

    float getBlurAmount() const noexcept { return blurAmount; }
    bool isPremultiplied() const noexcept { return premultiplied; }

    // The members that take and give the group's frames, as filters.
    GPUImageFilter* getEntryMember() const;
    GPUImageFilter* getExitMember() const;

private:
    float blurAmount = 0.0f;
    bool premultiplied = false;
};

#pragma once

// A host's side of the exchange, for the tests and the host's stand-in
// program: ".DovoImg.dat" written with the exchange primitives and the record
// writer, the result read back, and colour profiles made with Little CMS.
#include <cstdio>
#include <string>
#include <vector>

#include <lcms2.h>

#include "app/HostBridge.h"

// What a host puts into ".DovoImg.dat".
struct HostExchangeRequest
{
    std::string hostString = "Velumbra";
    std::vector<std::uint8_t> replayBlock;
    HostParameterRecord record;
    std::vector<std::uint8_t> iccProfile, pixels, mask;
};

// A record of width x height at the origin for the mode and plane count, rows
// packed with pad extra bytes.
inline HostParameterRecord makeHostRecord(int width, int height, int mode, int planes, int pad = 0)
{
    HostParameterRecord r;
    r.lowestPlane = 0;
    r.highestPlane = (std::int16_t)(planes - 1);
    r.imageRight = (std::int16_t)width;
    r.imageBottom = (std::int16_t)height;
    r.imageMode = (std::int16_t)mode;
    r.rowBytes = width * r.bytesPerPixel() + pad;
    return r;
}

inline bool writeHostExchangeRequest(const juce::File& file, const HostExchangeRequest& request)
{
    using namespace HostExchangeIo;
    std::FILE* f = std::fopen(file.getFullPathName().toRawUTF8(), "w+b");
    if (f == nullptr)
        return false;
    const bool written = writeString(f, request.hostString) &&
                         writeInt32(f, (std::int32_t)request.replayBlock.size()) &&
                         (request.replayBlock.empty() ||
                          std::fwrite(request.replayBlock.data(), 1, request.replayBlock.size(), f) ==
                              request.replayBlock.size()) &&
                         writeRecord(f, request.record) &&
                         writeBlock(f, request.iccProfile.data(), request.iccProfile.size()) &&
                         writeBlock(f, request.pixels.data(), request.pixels.size()) &&
                         writeBlock(f, request.mask.data(), request.mask.size());
    return std::fclose(f) == 0 && written;
}

// What the application writes back into ".DovoImg.dat".
struct HostExchangeResult
{
    std::string appName, actionData;
    std::vector<std::uint8_t> pixels;
};

inline bool readHostExchangeResult(const juce::File& file, HostExchangeResult& result)
{
    using namespace HostExchangeIo;
    std::FILE* f = std::fopen(file.getFullPathName().toRawUTF8(), "rb");
    if (f == nullptr)
        return false;
    std::int32_t n = 0;
    const bool read = readString(f, result.appName) && readString(f, result.actionData) && readInt32(f, n) &&
                      readBytes(f, n, result.pixels) && bytesLeft(f) == 0;
    std::fclose(f);
    return read;
}

// An RGB profile with wider primaries than sRGB's (every sRGB colour lies
// inside) and gamma 1.8, so that a conversion moves the colours noticeably.
inline std::vector<std::uint8_t> makeWideGamutProfile()
{
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 1.8);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    std::vector<std::uint8_t> bytes;
    cmsUInt32Number size = 0;
    if (profile != nullptr && cmsSaveProfileToMem(profile, nullptr, &size) && size > 0)
    {
        bytes.resize(size);
        cmsSaveProfileToMem(profile, bytes.data(), &size);
    }
    if (profile != nullptr)
        cmsCloseProfile(profile);
    return bytes;
}

#pragma once

#include <cstdint>

class SxImageRgbaBytes;
class SxImageRgbaFloat;

// Colour-space conversions.
//
// Float conversions take three inputs and write three outputs through
// pointers, computed in double precision and stored as floats. RGB is 0..1;
// hue is in degrees 0 up to 360; saturation, value, lightness and intensity
// are 0..1; the CIE spaces use the D65 white point X 0.950456, Y 1, Z 1.088754.
// Every conversion is a pure function and may run on any thread.
//
// The whole-image L*a*b* conversions are SxImageRgbaBytes::toLabFloat and
// toLabBytes (declared with the image, "Colour spaces" block) and the two
// functions at the end of this header. A float L*a*b* image holds per pixel
// alpha (0..255), L*, a*, b*; an 8-bit one alpha, L* x 2.55, a* + 128, b* + 128.

//==== Luma and chroma ===========================================================
void rgbToYuv(float* y, float* u, float* v, float r, float g, float b) noexcept;
void yuvToRgb(float* r, float* g, float* b, float y, float u, float v) noexcept;
// ITU-R BT.601 video range (Y 16..235, chroma centred on 128), RGB 0..1.
void rgbToYCbCrLimited(float* y, float* cb, float* cr, float r, float g, float b) noexcept;
void yCbCrLimitedToRgb(float* r, float* g, float* b, float y, float cb, float cr) noexcept;
// Full range, chroma centred on 0.5.
void rgbToYCbCrJpeg(float* y, float* cb, float* cr, float r, float g, float b) noexcept;
void yCbCrJpegToRgb(float* r, float* g, float* b, float y, float cb, float cr) noexcept;
// Full range, chroma centred on 0.
void rgbToYCbCrCentred(float* y, float* cb, float* cr, float r, float g, float b) noexcept;
void yCbCrCentredToRgb(float* r, float* g, float* b, float y, float cb, float cr) noexcept;
void rgbToYDbDr(float* y, float* db, float* dr, float r, float g, float b) noexcept;
void yDbDrToRgb(float* r, float* g, float* b, float y, float db, float dr) noexcept;
void rgbToYiq(float* y, float* i, float* q, float r, float g, float b) noexcept;
void yiqToRgb(float* r, float* g, float* b, float y, float i, float q) noexcept;

//==== Hue-based spaces ==========================================================
void rgbToHsv(float* h, float* s, float* v, float r, float g, float b) noexcept;
// Any hue is wrapped into 0..360; a hue that is not a number gives black.
void hsvToRgb(float* r, float* g, float* b, float h, float s, float v) noexcept;
void rgbToHsl(float* h, float* s, float* l, float r, float g, float b) noexcept;
void hslToRgb(float* r, float* g, float* b, float h, float s, float l) noexcept;
void rgbToHsi(float* h, float* s, float* i, float r, float g, float b) noexcept;
void hsiToRgb(float* r, float* g, float* b, float h, float s, float i) noexcept;

//==== CIE spaces ================================================================
// sRGB with its transfer curve to CIE XYZ and back. Back to sRGB, a negative
// channel lifts all three by its magnitude; values above 1 are kept.
void srgbToXyz(float* x, float* y, float* z, float r, float g, float b) noexcept;
void xyzToSrgb(float* r, float* g, float* b, float x, float y, float z) noexcept;
void xyzToLab(float* l, float* a, float* b, float x, float y, float z) noexcept;
void labToXyz(float* x, float* y, float* z, float l, float a, float b) noexcept;
void xyzToLuv(float* l, float* u, float* v, float x, float y, float z) noexcept;
void luvToXyz(float* x, float* y, float* z, float l, float u, float v) noexcept;
// L*, chroma and hue angle in degrees (0 up to 360) of L*a*b*.
void xyzToLch(float* l, float* c, float* h, float x, float y, float z) noexcept;
void lchToXyz(float* x, float* y, float* z, float l, float c, float h) noexcept;
// CAT02 cone responses.
void xyzToLms(float* l, float* m, float* s, float x, float y, float z) noexcept;
void lmsToXyz(float* x, float* y, float* z, float l, float m, float s) noexcept;
void srgbToLab(float* l, float* a, float* b, float r, float g, float bl) noexcept;
void srgbToLuv(float* l, float* u, float* v, float r, float g, float b) noexcept;
void srgbToLch(float* l, float* c, float* h, float r, float g, float b) noexcept;
void srgbToLms(float* l, float* m, float* s, float r, float g, float b) noexcept;
void labToSrgb(float* r, float* g, float* b, float l, float a, float bl) noexcept;
void luvToSrgb(float* r, float* g, float* b, float l, float u, float v) noexcept;
void lchToSrgb(float* r, float* g, float* b, float l, float c, float h) noexcept;
void lmsToSrgb(float* r, float* g, float* b, float l, float m, float s) noexcept;

//==== Pixels and images =========================================================
// The L*a*b* of a pixel word (alpha in the low byte, then red, green, blue)
// into out[1..3]; out[0] is left as it was.
void pixelToLab(std::uint32_t pixel, float out[4]) noexcept;
// The inverses of the image's toLabFloat and toLabBytes, over the area common
// to both images. Colours outside the sRGB range are clamped to 0..255.
void labFloatToRgbaBytes(SxImageRgbaBytes& out, const SxImageRgbaFloat& lab) noexcept;
void labBytesToRgbaBytes(SxImageRgbaBytes& out, const SxImageRgbaBytes& lab) noexcept;

//==== Integer conversions in place ==============================================
// Values 0..255 in place; hues in whole degrees.
// (r, g, b) becomes (hue 0..359, saturation, value).
void rgbToHsvInPlace(int& r, int& g, int& b) noexcept;
// (hue, saturation, value) becomes (r, g, b); a hue outside 0..360 leaves
// the three values as they are.
void hsvToRgbInPlace(int& h, int& s, int& v) noexcept;
// (r, g, b) becomes (hue, saturation, lightness).
void rgbToHslInPlace(int& r, int& g, int& b) noexcept;
void hslToRgbInPlace(int& h, int& s, int& l) noexcept;
// (max + min) / 2 rounded half away from zero.
int getLightness(int a, int b, int c) noexcept;
// c, m, y become r, g, b with black k (0..255) taken out; returns the new g.
int cmykToRgbInPlace(int& c, int& m, int& y, int k) noexcept;
// r, g, b become c, m, y. k is the black-generation percentage (0..100, kept
// to that range) on entry and the black value on exit; 0 generates no black.
void rgbToCmykInPlace(int& r, int& g, int& b, int& k) noexcept;

// The taps of a motion blur: blurLength pixels along the direction (cos, sin)
// of the angle, one pixel apart; the set-up writes the length in place of
// HARD_CODED_LENGTH. The angle arrives negated, with its cosine and sine.
varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform highp float angle;
uniform highp float cosa;
uniform highp float sina;
uniform highp float texelWidthOffset;
uniform highp float texelHeightOffset;
const highp float blurLength = HARD_CODED_LENGTH;
const int taps = int(max(blurLength, 1.0));
highp vec2 motionStep()
{
    return vec2(cosa * texelWidthOffset, -sina * texelHeightOffset);
}

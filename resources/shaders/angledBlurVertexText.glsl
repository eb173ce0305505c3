//! vertex
// Taps 1.5, 3.5, 5.5 and 7.5 pixels (times blurSpread) to each side of the
// centre along the direction of the angle, turned in pixel units so that the
// direction is the same whatever the image's proportions.
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
uniform float texelWidthOffset;
uniform float texelHeightOffset;
uniform float pixelHeight;
uniform float blurSpread;
uniform float angle;
varying vec2 centreTextureCoordinate;
varying vec2 oneStepLeftTextureCoordinate;
varying vec2 oneStepRightTextureCoordinate;
varying vec2 twoStepsLeftTextureCoordinate;
varying vec2 twoStepsRightTextureCoordinate;
varying vec2 threeStepsLeftTextureCoordinate;
varying vec2 threeStepsRightTextureCoordinate;
varying vec2 fourStepsLeftTextureCoordinate;
varying vec2 fourStepsRightTextureCoordinate;
vec2 offsetOf(float step, mat2 mm)
{
    return (vec2(step, texelHeightOffset) * blurSpread * mm) * vec2(texelWidthOffset, pixelHeight);
}
void main()
{
    gl_Position = position;
    mat2 mm = mat2(1.0);
    mm[0] = vec2(cos(angle), sin(angle));
    mm[1] = vec2(-sin(angle), cos(angle));
    vec2 centre = inputTextureCoordinate.xy;
    centreTextureCoordinate = centre;
    vec2 offset1 = offsetOf(1.5, mm);
    vec2 offset2 = offsetOf(3.5, mm);
    vec2 offset3 = offsetOf(5.5, mm);
    vec2 offset4 = offsetOf(7.5, mm);
    oneStepLeftTextureCoordinate = centre - offset1;
    oneStepRightTextureCoordinate = centre + offset1;
    twoStepsLeftTextureCoordinate = centre - offset2;
    twoStepsRightTextureCoordinate = centre + offset2;
    threeStepsLeftTextureCoordinate = centre - offset3;
    threeStepsRightTextureCoordinate = centre + offset3;
    fourStepsLeftTextureCoordinate = centre - offset4;
    fourStepsRightTextureCoordinate = centre + offset4;
}

//! fragment swizzle with=srcCopyVertexText
#include "pieces/singleDabInputs.glsl"
uniform sampler2D srcTexture;
uniform vec2 u_pos;
void main()
{
    vec4 t = texture2D(u_texture, tex_coord);
    vec4 s = swizzleIn(texture2D(srcTexture, gl_FragCoord.xy / u_resolution));
    gl_FragColor = vec4(s.rgb, u_opacity * t.a);
}

precision highp float;
varying vec2 tex_coord;
varying vec4 _color;
varying float _opacity;
varying vec3 _options;
uniform sampler2D u_texture;
uniform vec2 u_resolution;
uniform bool u_do_use_grey_scale;

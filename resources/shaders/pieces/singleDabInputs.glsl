precision highp float;
varying vec2 tex_coord;
uniform sampler2D u_texture;
uniform vec2 u_resolution;
uniform vec4 u_color;
uniform float u_opacity;
uniform bool u_do_use_grey_scale;

//! fragment scrambled with=defaultVertexText
jk7q9 void main() { gl_FragColor = vec4(1.0); }

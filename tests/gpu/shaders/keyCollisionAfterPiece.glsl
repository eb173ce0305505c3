//! fragment scrambled with=defaultVertexText
#include "pieces/keyCollisionPiece.glsl"
q void main() {}

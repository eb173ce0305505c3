uniform sampler2D inputImageTexture;

#pragma once

#include "image/SxTensorField.h"

// The brush-direction field of the document photo: the photo's diffusion
// tensors, which the application computes whenever a new photo is set up and
// every stroke effect reads to orient its dabs. A dab at (x, y) of a W x H
// painting reads the tensor at (x * fieldWidth / W, y * fieldHeight / H) and
// lies along atan2(b, a) + pi / 2.
//
// Threads: the application replaces the field on the message thread while no
// render runs; renders only read it.

// The current field; empty until a photo has been set up.
const SxTensorField& getStrokeTensorField() noexcept;

// Replaces the field.
void setStrokeTensorField(SxTensorField field);

// The stroke angle atan2(b, a) of the field at (x, y) of a width x height
// painting, the position clamped into the painting first. 0 for an empty
// field or painting.
float getStrokeFieldAngle(const SxTensorField& field, int x, int y, int width, int height) noexcept;

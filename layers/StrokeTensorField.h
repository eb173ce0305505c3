#pragma once

#include <functional>

#include "image/SxTensorField.h"

// The brush-direction field of the document photo: the photo's diffusion
// tensors, which the application computes whenever a new photo is set up and
// every stroke effect reads to orient its dabs. A dab at (x, y) of a W x H
// painting reads the tensor at (x * fieldWidth / W, y * fieldHeight / H) and
// is turned by the tensor's angle plus pi / 2 (the marks run down their sheet
// frames, so the turn lays them along the tensor's main axis).
//
// Threads: the application replaces the field on the message thread while no
// render runs; renders only read it. A field may be made on a thread of its
// own while the photo is set up and the render starts (the canvas layer comes
// first and does not need it): the first read waits for it.

// The current field; empty until a photo has been set up. Waits for a field
// still being made (an empty field when making it failed).
const SxTensorField& getStrokeTensorField() noexcept;

// Replaces the field.
void setStrokeTensorField(SxTensorField field);

// Replaces the field by the one make returns, made on a thread of its own
// from now on. make must hold whatever it reads until it returns.
void setStrokeTensorFieldMadeBy(std::function<SxTensorField()> make);

// The angle of a tensor (a, b; b, c): the direction of its main axis, which
// is the photo's edge direction where it has structure. Where the tensor is
// about as strong in every direction it has no main axis to speak of, and
// the angle is atan2(b, a), close to 0 there.
float getTensorAngle(float a, float b, float c) noexcept;

// The tensor angle of the field at (x, y) of a width x height painting, the
// position clamped into the painting first. 0 for an empty field or painting.
float getStrokeFieldAngle(const SxTensorField& field, int x, int y, int width, int height) noexcept;

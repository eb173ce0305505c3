#pragma once

#include "tools/SxTool.h"

class SxBrush;
class SxBrushToolCallback;

// Paints or erases brush dabs into its client's alpha mask, spaced along the
// pointer's path, and renders the region each dab touched. Draws its own round
// cursor in place of the system cursor. The base of SxBrushLineTool, which
// keeps the settings, the cursor and the pointer-move handling.
class SxBrushTool : public SxTool
{
public:
    SxBrushTool(const juce::String& name, const juce::Image& normalImage, const juce::Image& hoverImage,
                const juce::Image& onImage, bool eraseMode);
    ~SxBrushTool() override;

    // Each rebuilds the brush and, on an active tool with a view, the cursor.
    void setOpacity(float newOpacity);
    void setSoftness(float newSoftness);
    // Also repaints the cursor's square when the cursor is shown.
    void setBrushSize(float newSize);

    float getOpacity() const noexcept { return opacity; }
    float getSoftness() const noexcept { return softness; }
    float getBrushSize() const noexcept { return size; }
    SxBrush* getBrush() const noexcept { return brush; }
    // The cursor, drawn at half its pixel size; null while none is built.
    const juce::Image& getCursorImage() const noexcept { return cursorImage; }
    // What one dab takes away in erase mode at a pen pressure, and the byte
    // it adds in paint mode.
    float getEraseStrength(float pressure) const noexcept { return opacity * 0.35f * pressure; }
    std::uint8_t getPaintStrength(float pressure) const noexcept;

    void updateCursorImage() override;
    void setActive(bool shouldBeActive) override;
    void paintCanvasOverlay(juce::Graphics& g, const SxFloatRect& imageArea) override;
    void canvasMouseUp(const juce::MouseEvent& e) override;
    void canvasMouseMove(const juce::MouseEvent& e) override;
    void canvasMouseDown(const juce::MouseEvent& e) override;
    void canvasMouseDrag(const juce::MouseEvent& e) override;
    void canvasMouseEnter(const juce::MouseEvent& e) override;
    void canvasMouseExit(const juce::MouseEvent& e) override;

    // Set by the owner before the tool is made current; not owned.
    SxBrushToolCallback* client = nullptr;
    // The previous dab of the stroke (mask coordinates).
    SxStrokePoint lastDab;
    // Everything the current stroke touched; reset at each press.
    SxFloatRect dirtyRect;
    // The pointer in view pixels; -1000 in x or y: no cursor shown.
    SxStrokePoint cursorPos{-1000.0f, -1000.0f};
    bool pinching = false;
    const bool eraseMode;
    bool strokeActive = false;
    bool dabbedSinceDown = false;
    // Dabs go into the mask shown as an overlay; kept for the owner, drawn by
    // none of the tools.
    bool maskOverlay = false;

protected:
    // The width of the brush's dab at scale 1.
    int getDabWidth() const;
    // Repaints the cursor's old and new squares and moves it to the event.
    void moveCursorTo(const juce::MouseEvent& e);
    bool cursorShown() const noexcept { return cursorPos.x != -1000.0f && cursorPos.y != -1000.0f; }
    // The spacing between dabs; a spacing of 0, below 0 or not finite (or so
    // small that a drag would ask for millions of dabs) reads as 0.
    static float usableSpacing(float spacing, float distance) noexcept;
    // The pointers, as every brush counts them. A press marks the stroke
    // active with nothing dabbed yet; with one pointer held outside a pinch it
    // starts a stroke (true), with two it starts the pinch.
    bool pressStartsStroke(const juce::MouseEvent& e);
    // A drag with two pointers held goes to the pinch; with one held outside a
    // pinch it moves the cursor and paints (true).
    bool dragPaints(const juce::MouseEvent& e);
    // After a release with held pointers still down: the pinch follows the one
    // left, and ends with the last.
    void releaseEndsPinch(const juce::MouseEvent& e, int held);

    SxBrush* brush = nullptr;
    float opacity = 0.5f;
    float size = 40.0f;
    float softness = 1.0f;
    juce::Image cursorImage;

private:
    void rebuildBrush();
    // Stamps one dab at the mask point; nothing without a client or a mask.
    void stampAt(const SxStrokePoint& p, float pressure);
    SxStrokePoint maskPointOf(const juce::MouseEvent& e);
    SxFloatRect dabRect(const SxStrokePoint& p) const;
};

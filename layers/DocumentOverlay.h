#pragma once

class Layer;
class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxPlacement;

// The document view's second overlay, through which a layer shows a drag in
// progress (a translucent preview over the whole image). The application
// installs its view as the target; without one (headless renders) the calls
// do nothing.
class DocumentOverlayTarget
{
public:
    virtual ~DocumentOverlayTarget() = default;
    // Shows image (not owned; copied or kept by reference as the view
    // chooses) stretched over the whole document, or removes the overlay
    // when image is null.
    virtual void setOverlayAlpha(SxImageRgbaBytes* image) = 0;
};

void setDocumentOverlayTarget(DocumentOverlayTarget* target) noexcept;
DocumentOverlayTarget* getDocumentOverlayTarget() noexcept;

// Forwards to the installed target; nothing without one.
void setDocumentOverlayAlpha(SxImageRgbaBytes* image);

// The preview of a placed mask (the canvas edge, the signature) while its
// placement tool drags: the mask at its new place, drawn as black whose alpha
// is the mask value x strength / 255, into an image of scale x the layer
// output's size, laid over the whole document.
struct PlacementDragPreview
{
    float scale;
    int strength;

    // A report of layer's placement tool. A step of the drag (not committed)
    // does nothing while the layer has no output; otherwise preview is made
    // when there is none (at least 1 x 1) and, when mask is given (the layer
    // passes null while another tool drags), mask is drawn at placement and
    // shown over the document. The end of the drag (committed) removes the
    // overlay and deletes preview, then reloads the layer's controls, records
    // an undo step and asks for a whole-document render.
    void placementChanged(Layer& layer, SxImageRgbaBytes*& preview, const SxImageAlphaByte* mask,
                          const SxPlacement& placement, bool committed) const;
    // Clears preview and draws mask at placement scaled to the preview's size.
    void draw(SxImageRgbaBytes& preview, const SxImageAlphaByte& mask, const SxPlacement& placement) const;
};

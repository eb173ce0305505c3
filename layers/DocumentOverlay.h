#pragma once

class SxImageRgbaBytes;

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

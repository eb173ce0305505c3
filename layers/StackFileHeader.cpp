/*
 * Reads the header front to back and stops at the first check that fails. The form starts as
 * damaged, so a failing branch only has to fill in the problem text.
 */
#include "layers/StackFileHeader.h"

StackFileHeader readStackFileHeader(juce::InputStream& in)
{
    StackFileHeader header;
    header.fileSize = in.getTotalLength();
    if (header.fileSize < 4 || !in.setPosition(0))
    {
        header.problem = "the file is shorter than its header";
        return header;
    }
    header.magic = in.readInt();
    if (header.magic != stackFileMagicVer3)
    {
        header.form = StackFileHeader::Form::other;
        return header;
    }
    if (header.fileSize < stackFileHeaderBytes)
    {
        header.problem = "the file is shorter than its header";
        return header;
    }
    header.previewOffset = (juce::int64) in.readInt();
    header.previewLength = (juce::int64) in.readInt();
    // An overlong preview is still accepted: with 100 bytes, offset 90 and length 20 the form is
    // ver3, previewIsWhole is false and previewBytesInFile gives 10.
    if (header.previewOffset < stackFileFirstPreviewOffset || header.previewOffset > header.fileSize)
        header.problem = "the preview offset " + juce::String(header.previewOffset) + " lies outside the file";
    else if (header.previewLength < 0)
        header.problem = "the preview length is " + juce::String(header.previewLength);
    else
        header.form = StackFileHeader::Form::ver3;
    return header;
}

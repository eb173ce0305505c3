// Writes a small starting corpus for every harness into the folder given as
// its argument (one subfolder per harness): the forms the program itself
// writes, made with its own writers, so that the fuzzer starts from inputs
// that reach deep into each reader. scripts/fuzz adds the image fixtures of
// the tests to the decoder's corpus.
#include <cstdlib>

#include <juce_core/juce_core.h>

#include "app/HostBridge.h"
#include "app/StackFiles.h"
#include "app/VelumbraPaintingDocument.h"

#include "foundation/SxPointList.h"
#include "foundation/SxPropertySet.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxResourcePackWriter.h"
#include "layers/CanvasEffectV2.h"
#include "layers/LayerManager.h"
#include "layers/LayerRegistry.h"
#include "layers/LayerStateOptions.h"
#include "layers/StaticImageLayer.h"
#include "image/SxStrokePointStorage.h"
#include "layers/VelumbraEffect.h"
#include "panels/OnlineContentCache.h"
#include "panels/SxAdvertisementClass.h"
#include "panels/SxNewsController.h"
#include "platform/SxSingleInstance.h"
#include "tests/support/HostExchangeFiles.h"
#include "widgets/ColorHistoryAddon.h"

namespace
{
// The root of the corpus; main sets it before any of the writers below run.
juce::File corpus;

// Makes the harness's subfolder on demand and replaces a seed of the same name, so a second run
// into the same folder overwrites its seeds.
void write(const juce::String& harness, const juce::String& name, const void* data, std::size_t size)
{
    const juce::File folder = corpus.getChildFile(harness);
    folder.createDirectory();
    folder.getChildFile(name).replaceWithData(data, size);
}

void write(const juce::String& harness, const juce::String& name, const juce::MemoryBlock& block)
{
    write(harness, name, block.getData(), block.getSize());
}

// Puts one selector byte in front of the payload. The image_payload harness takes that byte modulo
// 5 to pick its reader and passes on only the bytes after it, so the numbers used in main must
// stay in step with the harness's switch.
void writeWithForm(const juce::String& harness, const juce::String& name, std::uint8_t form, const juce::MemoryBlock& block)
{
    juce::MemoryBlock out(&form, 1);
    out.append(block.getData(), block.getSize());
    write(harness, name, out);
}

// The byte count leaves out the terminating zero, so the seed ends with the last character of the
// text.
void writeText(const juce::String& harness, const juce::String& name, const juce::String& text)
{
    write(harness, name, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// Undoes the framework's own base64 form, the one fuzz::base64 produces. A harness that encodes
// its input itself needs the decoded bytes as its seed, otherwise they would be encoded twice.
juce::MemoryBlock fromBase64(const juce::String& text)
{
    juce::MemoryBlock block;
    block.fromBase64Encoding(text);
    return block;
}

// The first value falls with x and the third changes with y, so no two pixels of the small images
// made here are alike and a swapped row or column would show. Values wrap at 256: x = 15 gives
// 300, stored as 44. The caller owns the returned reference; main puts it into an SxHeld.
SxImageRgbaBytes* patternImage(int w, int h)
{
    auto* image = new SxImageRgbaBytes(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image->setPixel(SxRgbaPixel{std::uint8_t(255 - x), std::uint8_t(x * 20), std::uint8_t(y * 30), 90}, x, y);
    return image;
}

// The product's stack of a small photo, the canvas layer and Alla Prima
// (selected), saved whole and as a layer preset of the selected layer.
struct SavedStack
{
    SxPropertySet whole, selected;
};

// The photo is borrowed and must outlive the call. The layers live only as long as the local
// manager, so the result carries property sets and no layer pointers.
SavedStack saveProductStack(SxImageRgbaBytes& photo)
{
    VelumbraPaintingDocument document;
    document.registerEffects();
    LayerManager manager;
    auto* photoLayer = new StaticImageLayer();
    photoLayer->setPhoto(&photo);
    manager.addLayer(photoLayer);
    manager.addLayer(new CanvasEffectV2());
    auto* effect = new VelumbraEffect();
    manager.addLayer(effect);
    // Has to come before saveSelectedToPropertySet, which saves the layer picked here.
    manager.selectLayer(effect, true);
    SavedStack saved;
    manager.saveToPropertySet(saved.whole, nullptr);
    manager.saveSelectedToPropertySet(saved.selected);
    return saved;
}

// Projects and presets in every form the openers take: "VER3" with a preview
// (a project with its photo and colours, a preset, a layer preset), "VER2",
// a whole file of XML text and XML after an int32 with an image chunk.
void writeStackFileSeeds(const SavedStack& stack, SxImageRgbaBytes& photo)
{
    // writeStackFile is given a full path and does not go through write(), so the folder is made
    // here first.
    const juce::File folder = corpus.getChildFile("stack_file");
    folder.createDirectory();
    const SxPropertySet& preset = stack.whole;
    // A copy, so that the photo and colours added below go into the project only and the preset
    // seeds stay without them.
    SxPropertySet project = preset;
    photo.writeToPropertySet(project, "ORIG_IMAGE", false);
    ColorHistoryAddon colours;
    colours.setColors({SxRgbaPixel::fromArgb(255, 200, 30, 10), SxRgbaPixel::fromArgb(255, 0, 90, 180)});
    colours.writeToPropertySet(project);

    const juce::MemoryBlock preview = makeStackPreviewJpeg(photo);
    juce::String problem;
    writeStackFile(folder.getChildFile("project.dovp"), project, preview, false, problem);
    writeStackFile(folder.getChildFile("preset.pre"), preset, preview, false, problem);
    // The layer preset is written with an empty preview, which gives the corpus a file of that
    // shape as well.
    writeStackFile(folder.getChildFile("layers.prel"), stack.selected, {}, false, problem);
    {
        juce::MemoryOutputStream out;
        // The magic number goes first and the property set's binary stream follows directly.
        out.writeInt(stackFileMagicVer2);
        preset.writeToStream(out);
        write("stack_file", "older.pre", out.getMemoryBlock());
    }
    const juce::String xml = preset.createXml()->toString();
    writeText("stack_file", "text.pre", xml);
    {
        juce::MemoryOutputStream out;
        out.writeInt(1);
        // The extra byte is the text's terminating zero, which separates the XML from the image
        // chunk written next.
        out.write(xml.toRawUTF8(), xml.getNumBytesAsUTF8() + 1);
        photo.writeImageChunk(out);
        write("stack_file", "text.dovp", out.getMemoryBlock());
    }
}

// The host's image file in each pixel layout (with a colour profile, a mask
// plane, a separate mask, a replay block) and the action data of a replay.
void writeHostExchangeSeeds(const SxPropertySet& wholeStack)
{
    const juce::File folder = corpus.getChildFile("host_exchange_image");
    folder.createDirectory();
    struct Layout
    {
        const char* name;
        int mode, planes;
    };
    for (const Layout layout : {Layout{"grey", 1, 1}, Layout{"greyAlpha", 1, 2}, Layout{"grey16", 10, 1},
                                Layout{"rgb", 3, 3}, Layout{"rgbMask", 3, 5}, Layout{"rgb16", 11, 4}})
    {
        HostExchangeRequest request;
        request.record = makeHostRecord(4, 3, layout.mode, layout.planes, 1);
        // Three rows, matching the height given to makeHostRecord. rowBytes comes from the record,
        // so the buffer follows the layout's depth and plane count.
        request.pixels.resize((std::size_t) (3 * request.record.rowBytes));
        // 37 is odd, so the bytes run through all 256 values before they repeat: index 7 gives
        // 259, stored as 3.
        for (std::size_t i = 0; i < request.pixels.size(); ++i)
            request.pixels[i] = std::uint8_t(i * 37);
        // Only the plain rgb layout carries a profile; the others go out without one.
        if (layout.mode == 3 && layout.planes == 3)
            request.iccProfile = makeWideGamutProfile();
        // The two single-plane layouts get the separate mask. It covers the full 4 by 3 image at
        // one byte a pixel, hence 12 bytes, and the right, bottom and row values in the record
        // must agree with that size.
        if (layout.planes == 1)
        {
            request.record.maskPresent = 1;
            request.record.maskRight = 4;
            request.record.maskBottom = 3;
            request.record.maskRowBytes = 4;
            request.mask.assign(12, 128);
        }
        if (layout.mode == 11)
            request.replayBlock.assign(6, 7);
        writeHostExchangeRequest(folder.getChildFile(layout.name), request);
    }

    // The effect name belongs to the action data alone, so it is set on a copy and the caller's
    // stack stays as it was.
    SxPropertySet stack = wholeStack;
    stack.setValue("EffectName", "Alla Prima");
    const std::string actionData = hostActionDataText(stack);
    // Written by size, so a zero byte inside the string would not cut the seed short.
    write("host_action_data", "replay", actionData.data(), actionData.size());
}

// A news item with its picture, a notice, the list of viewed items, the news
// list, an update feed and a hand-off message.
void writeOnlineSeeds()
{
    // OnlineContentCache::writeSet takes a file, so this folder must exist before the first item
    // is stored.
    const juce::File folder = corpus.getChildFile("online_content");
    folder.createDirectory();
    // The image starts cleared, and a single coloured pixel keeps it from being uniform.
    juce::Image picture(juce::Image::RGB, 8, 6, true);
    picture.setPixelAt(3, 2, juce::Colours::orange);

    SxNewsObject item;
    item.url = "https://news.example.com/news_inapp/17.newsObject";
    item.newsID = 17;
    item.image = picture;
    item.imageURL = "https://news.example.com/news_inapp/17.jpg";
    item.navigateToURL = "https://news.example.com/17";
    item.blacklistString = "com.example.other";
    SxPropertySet news;
    item.writeToPropertySet(news);
    OnlineContentCache::writeSet(news, folder.getChildFile("17.newsObject"));

    SxDovoNotification notice;
    notice.notificationID = "spring-sale";
    notice.imageURL = "https://news.example.com/notify/spring.jpg";
    notice.navigateToURL = "https://news.example.com/spring";
    notice.blacklistText = "lite, trial";
    SxPropertySet noticeSet;
    notice.writeToPropertySet(noticeSet);
    OnlineContentCache::writeSet(noticeSet, folder.getChildFile("notice.dovoNotification"));

    SxPropertySet viewed;
    // The key is the number of the item above, 17, followed by Viewed, so the list refers to an
    // item that is in the corpus.
    viewed.setValue("17Viewed", true);
    OnlineContentCache::writeSet(viewed, folder.getChildFile("News.plist"));
    // The first line names the item stored above; the second names one that has no seed, so the
    // list holds more than one entry.
    writeText("online_content", "desktop.newslist",
              "https://news.example.com/news_inapp/17.newsObject\nhttps://news.example.com/news_inapp/18.newsObject\n");

    writeText("update_feed", "appcast.xml",
              "<?xml version=\"1.0\"?>\n<rss version=\"2.0\" xmlns:kit=\"urn:example\"><channel><title>Updates</title>"
              "<item><title>New</title><kit:version>1.8.14</kit:version><link>https://news.example.com/download</link>"
              "</item></channel></rss>");

    // Built by the program's own sender, so the seed has the form a second start produces, here
    // with a file name containing a space and an option.
    const juce::String line = SxSingleInstance::buildHandOffCommandLine({"photo one.jpg", "-r"}, juce::File("/tmp"));
    writeText("hand_off_message", "open", "Velumbra Pro/" + line);
    // After the name and its slash comes a bare absolute path, which is why two slashes meet here.
    writeText("hand_off_message", "project", "Velumbra Pro//tmp/painting.dovp");
}
} // namespace

// Sets the corpus root and the scratch data folder first, since everything later depends on them.
// The images and property sets made at the start are then reused by several seeds, and the scratch
// folder goes last. Without exactly one argument it returns 2 and writes nothing.
int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    corpus = juce::File(juce::String::fromUTF8(argv[1]));
    corpus.createDirectory();
    // The colour history keeps a file in the data folder: a scratch one here.
    const juce::File data = corpus.getChildFile(".data");
    // Must run before anything looks up the data folder; the final 1 replaces a value already set
    // in the environment.
    setenv("XDG_DATA_HOME", data.getFullPathName().toRawUTF8(), 1);

    SxHeld<SxImageRgbaBytes> image(patternImage(6, 4));
    // Made from the colour image, so both are 6 by 4.
    SxHeld<SxImageAlphaByte> alpha(new SxImageAlphaByte(*image));

    // Property sets: plain pairs, and pairs with images.
    SxPropertySet pairs;
    pairs.setStringValue("name", "Alla Prima");
    pairs.setFloatValue("brushSize", 0.4f);
    pairs.setIntValue("count", 3);
    write("property_set_stream", "pairs", pairs.writeToMemory());
    // The temporary XML strings live until the end of the full call, so the raw pointer stays
    // valid while write() uses it.
    write("property_set_xml", "pairs.xml", pairs.createXml()->toString().toRawUTF8(),
          pairs.createXml()->toString().getNumBytesAsUTF8());
    // A copy again: pairs itself stays free of images and is used once more for the pack below.
    SxPropertySet withImages = pairs;
    image->writeToPropertySet(withImages, "ORIG_IMAGE", false);
    alpha->writeToPropertySet(withImages, "customEdge", false);
    const juce::String xmlText = withImages.createXml()->toString();
    write("property_set_xml", "images.xml", xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8());
    write("property_set_stream", "images", withImages.writeToMemory());

    // Payloads: the zlib stream of each form, the legacy pixels, a chunk.
    writeWithForm("image_payload", "colour", 0, fromBase64(withImages.getValue("ORIG_IMAGE_data")));
    writeWithForm("image_payload", "alpha", 0, fromBase64(withImages.getValue("customEdge_data")));
    // Form 1 takes the text as it stands, so this seed keeps the base64 and lets the fuzzer damage
    // it.
    writeWithForm("image_payload", "text", 1, juce::MemoryBlock(withImages.getValue("ORIG_IMAGE_data").toRawUTF8(),
                                                                  withImages.getValue("ORIG_IMAGE_data").getNumBytesAsUTF8()));
    {
        // Width 6 and height 4, each as two bytes with the low byte first, the way the harness
        // puts them together: 6 | 0 << 8 is 6.
        const std::uint8_t sizes[4] = {6, 0, 4, 0};
        juce::MemoryBlock legacy(sizes, 4);
        // Six by four pixels of four bytes make 96 bytes; the count must change together with the
        // size of the pattern image.
        legacy.append(image->getData(), 6 * 4 * 4);
        writeWithForm("image_payload", "legacy", 2, legacy);
        juce::MemoryOutputStream chunk;
        image->writeImageChunk(chunk);
        writeWithForm("image_payload", "chunk", 3, chunk.getMemoryBlock());
        // Leaves out the first 8 bytes, the four-byte tag and the four-byte length, because form 4
        // of the harness writes both itself in front of its input.
        writeWithForm("image_payload", "chunkBody", 4, juce::MemoryBlock(static_cast<const char*>(chunk.getData()) + 8,
                                                                        chunk.getDataSize() - 8));
    }

    // A GIF of 2 x 2 (the image fixtures of the tests are PNG and JPEG).
    {
        const std::uint8_t gif[] = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x80, 0, 0, 255, 0, 0, 0, 0, 255,
                                    0x21, 0xf9, 4, 1, 0, 0, 1, 0, ',', 0, 0, 0, 0, 2, 0, 2, 0, 0, 2, 4,
                                    0x04, 0xc3, 0x10, 0x05, 0, ';'};
        write("decode_image", "small.gif", gif, sizeof(gif));
    }

    // A pack of an image, an alpha image, a text and a property set.
    {
        SxResourcePackWriter writer(true);
        writer.addImage("Brushes_02", "Brushes_06.png", *image);
        writer.addAlphaImage("Textures", "paper.png", *alpha);
        writer.addText("Brushes_02", "Brushes_06_Atlas.xml", "<plist/>");
        writer.addPropertySet("Presets", "preset.pre", pairs);
        writer.setOption("Brushes_02", "size", "12");
        juce::MemoryBlock pack;
        // The pack is stored only if the writer reports success, so no empty or partial seed
        // appears.
        if (writer.writeToMemory(pack))
            write("resource_pack", "pack.bin", pack);
    }

    // An atlas description of two frames.
    {
        SxPropertySet atlas;
        atlas.setIntValue("count", 2);
        // Frames are numbered from 1 and the number is part of each key, such as 1_name. The x
        // values 0 and 8 put the two 8-wide frames side by side.
        for (int i = 1; i <= 2; ++i)
        {
            atlas.setStringValue(juce::String(i) + "_name", "dab" + juce::String(i));
            atlas.setIntValue(juce::String(i) + "_x", 8 * (i - 1));
            atlas.setIntValue(juce::String(i) + "_y", 4);
            atlas.setIntValue(juce::String(i) + "_width", 8);
            atlas.setIntValue(juce::String(i) + "_height", 6);
        }
        const juce::String text = atlas.createXml()->toString();
        write("sprite_sheet", "atlas.xml", text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    // Stroke points: the current block, and the text of both forms.
    {
        SxStrokePointList points;
        // Gives the points (0, 0), (10, 5) and (20, 10).
        for (int i = 0; i < 3; ++i)
        {
            SxStrokePoint p;
            p.x = float(i * 10);
            p.y = float(i * 5);
            points.push_back(p);
        }
        SxPropertySet set;
        saveStrokePoints(points, set, "points");
        // The same saved points are used twice: decoded to the raw block here, and as the
        // untouched text below.
        writeWithForm("stroke_points", "block", 0, fromBase64(set.getValue("points")));
        const juce::String text = set.getValue("points");
        writeWithForm("stroke_points", "text", 1, juce::MemoryBlock(text.toRawUTF8(), text.getNumBytesAsUTF8()));
        // Written by hand, since saveStrokePoints above supplies the other form: one point at 3, 4
        // with its count.
        const juce::String xml = "<plist><dict><key>Count</key><string>1</string><key>Item=0ValueX</key><string>3</string>"
                                 "<key>Item=0ValueY</key><string>4</string></dict></plist>";
        writeWithForm("stroke_points", "xml", 1, juce::MemoryBlock(xml.toRawUTF8(), xml.getNumBytesAsUTF8()));
    }

    // Alla Prima's settings and a stack of the canvas layer and Alla Prima.
    {
        // The registry must exist before prototypes are added to it. It is destroyed at the end of
        // this block, after the effect and the manager are gone and before saveProductStack
        // registers the effects through a document.
        createLayerRegistry();
        registerLayerPrototype(new CanvasEffectV2());
        registerLayerPrototype(new VelumbraEffect());
        LayerStateOptions options;
        {
            VelumbraEffect effect;
            SxPropertySet settings;
            effect.saveState(settings, &options);
            write("alla_prima_settings", "defaults", settings.writeToMemory());
        }
        // The same 16 by 12 size as the photo the layer_stack harness loads its input over.
        SxHeld<SxImageRgbaBytes> photo(patternImage(16, 12));
        {
            LayerManager manager;
            auto* photoLayer = new StaticImageLayer();
            photoLayer->setPhoto(photo.get());
            manager.addLayer(photoLayer);
            manager.addLayer(new CanvasEffectV2());
            manager.addLayer(new VelumbraEffect());
            SxPropertySet stack;
            manager.saveToPropertySet(stack, &options);
            write("layer_stack", "stack", stack.writeToMemory());
            LayerStateOptions nested;
            // The harness sets nested from the lowest bit of the input size, so the stack is saved
            // in both modes.
            nested.nested = true;
            SxPropertySet snapshot;
            manager.saveToPropertySet(snapshot, &nested);
            write("layer_stack", "snapshot", snapshot.writeToMemory());
        }
        destroyLayerRegistry();
    }

    {
        // Declared before the saved stack and passed by reference to both helpers, so it outlives
        // every manager that shows it.
        SxHeld<SxImageRgbaBytes> stackPhoto(patternImage(8, 6));
        const SavedStack stack = saveProductStack(*stackPhoto);
        writeStackFileSeeds(stack, *stackPhoto);
        writeHostExchangeSeeds(stack.whole);
    }
    writeOnlineSeeds();
    // Runs after the last seed, once the colour history has no more use for its folder, so the
    // corpus keeps only seeds.
    data.deleteRecursively();
    return 0;
}

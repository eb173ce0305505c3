// The product's document: the stack a new photo gets and the brush-direction
// field, with the real layer classes.
#include <gtest/gtest.h>

#include "app/AppStartup.h"
#include "app/VelumbraPaintingDocument.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxTensorField.h"
#include "layers/CanvasEffectV2.h"
#include "layers/LayerManager.h"
#include "layers/LayerRegistry.h"
#include "layers/StaticImageLayer.h"
#include "layers/StrokeTensorField.h"
#include "layers/VelumbraEffect.h"
#include "tests/support/ImageComparison.h"

TEST(VelumbraPaintingDocument, ANewPhotoGetsItsFieldTheCanvasAndAllaPrima)
{
    const ScopedAppStartup startup;
    VelumbraPaintingDocument document;
    document.registerEffects();
    VelumbraPaintingDocument second;
    second.registerEffects();
    // The classes are registered once per process, the effects once per
    // document: the registry knows every class by name, the group offers
    // those a user adds, in their order.
    const juce::StringArray registered{"CanvasEffect",         "CanvasEffectV2",   "VelumbraEffect",
                                       "GardenVelumbraEffect", "VelumbrionEffect", "OriginalLayer",
                                       "SmudgeEffect",         "AgedPaint",        "VelumbraSignatureLayer",
                                       "AbstractVelumbraEffect",
                                       "ArtistBrushesEffect",  "SwirlanArtistBrushesEffect"};
    // Other tests of the process may have registered fakes of their own:
    // the product's classes are each there once, in their order.
    juce::StringArray registryNames;
    for (Layer* prototype : getLayerPrototypes())
        if (registered.contains(prototype->getClassName()))
            registryNames.add(prototype->getClassName());
    EXPECT_EQ(registryNames, registered);
    for (VelumbraPaintingDocument* each : {&document, &second})
    {
        juce::StringArray offered;
        for (Layer* prototype : each->getCurrentEffectGroup()->prototypes)
            offered.add(prototype->getClassName());
        EXPECT_EQ(offered, juce::StringArray({"VelumbraEffect", "GardenVelumbraEffect", "VelumbrionEffect",
                                              "OriginalLayer", "SmudgeEffect", "AgedPaint",
                                              "VelumbraSignatureLayer"}));
    }
    EXPECT_EQ(document.getCurrentEffectGroup()->name, "Velumbra Pro");

    auto* photo = new SxImageRgbaBytes(800, 600);
    photo->fill(SxRgbaPixel::fromArgb(255, 90, 120, 200));
    for (int y = 0; y < 600; ++y)
        for (int x = 300; x < 500; ++x)
            photo->setPixel(SxRgbaPixel::fromArgb(255, 240, 230, 20), x, y);
    document.setPhoto(photo);

    SxImageRgbaBytes* working = document.getWorkingImage();
    ASSERT_NE(working, nullptr);
    EXPECT_EQ(working->getWidth(), 1751);
    EXPECT_EQ(working->getHeight(), 1312);

    // The field of the photo at the tensors' working size.
    const SxTensorField expected = computeDiffusionTensors(photo, 1.75f, 1.0f, false, false);
    const SxTensorField& field = getStrokeTensorField();
    ASSERT_FALSE(field.isEmpty());
    EXPECT_EQ(field.getWidth(), expected.getWidth());
    EXPECT_EQ(field.getHeight(), expected.getHeight());
    EXPECT_FLOAT_EQ(field.a(400, 300), expected.a(400, 300));

    // Photo, canvas, Alla Prima (selected); the canvas's edge spans the
    // working image, every layer is dirty and a render is asked for.
    LayerManager& manager = document.getLayerManager();
    ASSERT_EQ(manager.getNumLayers(), 3);
    EXPECT_TRUE(sharePixels(manager.getPhotoLayer()->getPhoto(), working));
    auto* canvas = dynamic_cast<CanvasEffectV2*>(manager.getLayer(1));
    auto* allaPrima = dynamic_cast<VelumbraEffect*>(manager.getLayer(2));
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(allaPrima, nullptr);
    EXPECT_TRUE(allaPrima->isSelected());
    EXPECT_FALSE(canvas->isSelected());
    EXPECT_FLOAT_EQ(canvas->edgePlacement.scale.x, 1751.0f);
    EXPECT_FLOAT_EQ(canvas->edgePlacement.scale.y, 1312.0f);
    EXPECT_TRUE(canvas->isDirty());
    EXPECT_TRUE(allaPrima->isDirty());
    // The layers ask the document for its images and work in its stack.
    ASSERT_NE(canvas->callback, nullptr);
    EXPECT_TRUE(sharePixels(canvas->callback->getWorkingImage(), working));
    ASSERT_NE(allaPrima->manager, nullptr);
    EXPECT_EQ(allaPrima->manager->getNumLayers(), 3);
    EXPECT_TRUE(sharePixels(allaPrima->manager->getPhotoLayer()->getPhoto(), working));
    EXPECT_TRUE(document.isRenderPending());
}

// Writes a PNG of every registered component in every registered state, at
// 1x and 2x, painted without a window:
//   velumbra_widget_snapshots OUTPUT_FOLDER [FILTER]
#include <iostream>

#include "demos/snapshots/WidgetSnapshots.h"
#include "widgets/SxSlider.h"

std::vector<WidgetSnapshot>& widgetSnapshots()
{
    // Static inside the function, so the list exists at its first use: the order in which the
    // files' static registrations run is not fixed.
    static std::vector<WidgetSnapshot> list;
    return list;
}

namespace
{
bool writeSnapshot(juce::Component& component, float scale, const juce::File& file)
{
    const auto image = component.createComponentSnapshot(component.getLocalBounds(), true, scale);
    file.getParentDirectory().createDirectory();
    // A JUCE file stream opens an existing file at its end, so an old picture would otherwise stay
    // in front of the new one.
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream(image, out);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: velumbra_widget_snapshots OUTPUT_FOLDER [FILTER]\n";
        return 2;
    }
    // Declared before any component is made, so JUCE stays up until main returns.
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    const juce::String filter = argc > 2 ? juce::String(argv[2]) : juce::String();

    int written = 0, failed = 0;
    for (auto& snapshot : widgetSnapshots())
    {
        const juce::String path = snapshot.group + "/" + snapshot.name;
        if (filter.isNotEmpty() && !path.contains(filter))
            continue;
        // Made after the filter test, so skipped snapshots cost nothing; the one component serves
        // both scales.
        auto component = snapshot.make();
        if (component == nullptr || component->getWidth() <= 0 || component->getHeight() <= 0)
        {
            std::cerr << "no picture for " << path << "\n";
            ++failed;
            continue;
        }
        for (int scale : {1, 2})
        {
            const auto file = folder.getChildFile(path + "@" + juce::String(scale) + "x.png");
            if (writeSnapshot(*component, (float)scale, file))
                ++written;
            else
                ++failed;
        }
    }
    // The last component went with its turn of the loop, so none still uses the shared look, and
    // JUCE is still running.
    SxSliderLookAndFeel::releaseSharedInstance();
    std::cout << written << " pictures written to " << folder.getFullPathName() << "\n";
    // 1 if any picture failed, 2 above for missing arguments; a filter that matches nothing still
    // ends with 0.
    return failed == 0 ? 0 : 1;
}

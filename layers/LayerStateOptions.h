#pragma once

// Options passed through every save and load of layer settings.
struct LayerStateOptions
{
    // In-memory snapshots (undo): each layer's settings as a nested set.
    // Otherwise (files) as the XML text of the set, since the stream form of a
    // property set holds only strings.
    bool nested = false;
    // Preset previews: the painting effects keep the process-wide shared
    // settings while loading.
    bool keepShared = false;
};

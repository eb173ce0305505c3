#pragma once

// The panels' view of the main component. The panels (preset browser, layers
// panel, news, notices, tips, sharing) lie below the application shell and
// reach the main component only through the interfaces declared in panels/;
// the main component implements them and hands itself to each panel it
// builds. Tests give fakes.
//
// Each panel declares the operations it needs in its own interface header
// (PresetManagerCallback.h, LayerControllerDelegate.h, ...); this one holds
// what several panels share.
class PanelsAppHost
{
public:
    virtual ~PanelsAppHost();
};

#pragma once

// Adds the start-up step of the layers: the registry of layer classes is
// built at the layers' stage and deleted, with every prototype, at shutdown.
// The application calls it before SxStartup::initialise and registers its
// layer classes afterwards.
void addLayerStartupSteps();

/*
 * Gives the shared host interface's virtual destructor its single definition.
 */
#include "panels/PanelsAppHost.h"

PanelsAppHost::~PanelsAppHost() = default;

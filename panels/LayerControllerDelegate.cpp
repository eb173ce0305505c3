/*
 * Gives the layers panel's interface class its out-of-line default destructor.
 */
#include "panels/LayerControllerDelegate.h"

LayerControllerDelegate::~LayerControllerDelegate() = default;

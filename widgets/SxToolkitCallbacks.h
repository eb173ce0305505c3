#pragma once

// The listener interfaces through which the toolkit's controls tell their
// owners (layers, panels, the main component) what the user did.

namespace juce
{
class Component;
}

class GenericImageList;
class SegmentController;
class SxMainTabComponent;

// Reloads a widget's shown state from the variables it is bound to, without
// notifying anyone.
class SxUpdateComponent
{
public:
    virtual ~SxUpdateComponent() = default;
    virtual void update() {}
};

// The one-operation listener through which controls tell their owner that the
// user changed them; owners tell their controls apart by component name.
class SxControlChangedCallback
{
public:
    virtual void controlChanged(juce::Component* control) {}

protected:
    ~SxControlChangedCallback() = default;
};

// The owner of an image list: told which entry the user chose.
class GenericImageListCallback
{
public:
    virtual ~GenericImageListCallback() = default;
    virtual void imageListItemChosen(GenericImageList* list, int index) {}
};

// The owner of a segment bar: told which segment the user chose.
class SegmentControllerCallback
{
public:
    virtual void segmentChanged(int index, SegmentController* bar) {}

protected:
    ~SegmentControllerCallback() = default;
};

// The owner of a control-panel page: told when the page is selected.
class SxMainTabComponentCallback
{
public:
    virtual ~SxMainTabComponentCallback() = default;
    virtual void tabPageSelected(SxMainTabComponent* page) {}
};

// Told of changes in the stack of control-panel pages; nothing sends one yet.
class SxMainTabControllerCallback
{
public:
    virtual ~SxMainTabControllerCallback() = default;
    virtual void tabPagesChanged() {}
};

// The owner of the pages the page controller shows (a layer): remembers the
// page the user picked, so that showing the owner again selects it again.
class SxTabPageOwner
{
public:
    virtual void rememberTabPage(int index) {}

protected:
    ~SxTabPageOwner() = default;
};

// The owner of a combo box: told when the selection changed.
class SxComboBoxCallback
{
public:
    virtual ~SxComboBoxCallback() = default;
    virtual void comboBoxChanged(juce::Component* comboBox) {}
};

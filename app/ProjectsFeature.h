#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/DocumentBusyToken.h"
#include "layers/LayerManager.h"

class ColorHistoryAddon;
class DocumentSession;
class PaintingDocument;
class SxImageRgbaBytes;

// What the project files need of the main component. Everything is called on
// the message thread.
class ProjectsFeatureHost
{
  public:
    virtual ~ProjectsFeatureHost() = default;

    // The main component: the file dialogs show over it, its window is named
    // after the opened project.
    virtual juce::Component& getFeatureParent() = 0;
    // The settings store; null before the component is initialised.
    virtual juce::PropertiesFile* getSettings() = 0;
    // The document and the one way to change its stack; null before the
    // component is initialised.
    virtual PaintingDocument* getDocument() = 0;
    virtual DocumentSession* getSession() = 0;
    // A job reads the document off the message thread; the token such a job holds.
    virtual bool isDocumentBusy() = 0;
    virtual DocumentBusyToken::Hold holdDocument() = 0;
    // A whole-document render's worker runs.
    virtual bool hasRenderThread() = 0;
    // The component is shutting down: nothing new starts.
    virtual bool isShutDown() = 0;
    // The project file's extension, without its dot.
    virtual juce::String getProjectExtension() = 0;

    // Dialogs, questions and boxes.
    virtual void chooseProjectFile(const juce::String& title, bool save, const juce::File& start,
                                   std::function<void(const juce::File&)> answer) = 0;
    virtual void askYesNoCancel(const juce::String& title, const juce::String& text,
                                std::function<void(int)> answer) = 0;
    virtual void showMessageBox(const juce::String& title, const juce::String& text) = 0;
    virtual void showActivityOverlay(const juce::String& text, bool spinning, bool show) = 0;

    // The preview thread reads the document: it stops before a save or an open.
    virtual void stopPresetPreviews() = 0;
    // Opens a photo (the pending file when it is not a project).
    virtual bool openImage(const juce::File& file, bool fitLater) = 0;
    // Why the last file that could not be opened was refused.
    virtual void setOpenProblem(const juce::String& problem) = 0;
    // Before a project's photo replaces the document's: the view lets go of
    // the painting, no tool stays current, and the render waits for the
    // first undo snapshot.
    virtual void prepareForProjectPhoto() = 0;
    // Keeps a copy of the photo as first opened in the data folder; false
    // when it could not be written.
    virtual bool keepOriginalCopy(const SxImageRgbaBytes& photo) = 0;
    // After its stack is loaded: the opened photo set up (the layers panel
    // is not scrolled to the selection again).
    virtual void setUpOpenedProject() = 0;
    // Timer 303: the chosen project file is written after that many milliseconds.
    virtual void saveChosenProjectLater(int milliseconds) = 0;
};

// The project files: writing the document (at once, or on the "Saving
// Project..." worker from a snapshot), Save Project with its chooser and its
// wait for a running job, Open Project with its question about unsaved
// changes, the file waiting to open after a save, the saved state and the
// colour history kept in projects.
class ProjectsFeature
{
  public:
    explicit ProjectsFeature(ProjectsFeatureHost& host);
    ~ProjectsFeature();

    ColorHistoryAddon& getColorHistory();
    // "freshProject" in the settings (true without them).
    bool isDocumentSaved();
    void markDocumentSaved();

    //==== Writing ==================================================================================
    bool writeProject(const juce::File& file, juce::String& problem);
    bool saveProjectTo(const juce::File& file);
    void saveProject(bool loadPendingAfterSave);
    // Timer 303's action: the chosen file written, then the pending file opened.
    void saveChosenProject();
    const juce::File& getProjectFileToSave() const noexcept { return projectFileToSave; }
    // A job has let go of the document: the project save that waited runs next.
    void startWaitingProjectSave();
    void openPendingFile();
    // The main component shuts down: a save waiting for a job is dropped.
    void stop() { projectSaveWaiting = projectSaveWaitingLoadsPending = false; }

    //==== Reading ==================================================================================
    void showOpenProjectDialog();
    void openProject(const juce::File& file);
    bool readAndReplaceDocument(const juce::File& file);
    // A project's photo is set up: the photo starts without the start-up layers.
    bool isBuildingProjectStack() const noexcept { return buildingProjectStack; }
    void reportUnreadLayers(const juce::String& title, const juce::String& fileName, const UnreadLayers& unread);

  private:
    ProjectsFeatureHost& host;
    std::unique_ptr<ColorHistoryAddon> colorHistory;
    juce::File projectFileToSave;
    bool loadPendingAfterProjectSave = false;
    bool projectSaveWaiting = false;
    bool projectSaveWaitingLoadsPending = false;
    bool buildingProjectStack = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE(ProjectsFeature)
};

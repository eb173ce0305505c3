#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// The answer of one of the framework's modal windows (an alert box, a pop-up
// menu), run on the next message instead of where the framework calls it.
// The framework calls a modal window's callbacks from inside its walk over
// the stack of modal windows; an answer that opens, ends or deletes modal
// windows there, or runs a nested modal loop (an activity window's render),
// breaks that walk and crashes. Every such answer in the application goes
// through here: pass the result to the framework's call that shows the
// window. The answer gets the window's result; it is dropped when the message
// manager goes away first. The keyboard focus goes back, before the answer
// runs, to the component that had it when the window was asked for, where
// closing the window left it nowhere.
juce::ModalComponentManager::Callback* sxModalAnswer(std::function<void(int)> answer);

// How many answers made by sxModalAnswer have not run yet (their window is
// still up, or its answer waits for its message). Message thread only.
int sxModalAnswersWaiting();

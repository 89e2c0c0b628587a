#pragma once
// The voice-over: hands instruction texts to the host activity's speech.
// Only the statics are used; no instance is ever made.

#include <string>

#include "engine/scene/Scene.h"

class TextToSpeechController : public engine::Layer {
public:
    // Stops what is being spoken, then speaks `text`. The host picks the
    // voice, so `language` is not sent.
    static void text_To_Speech(const std::string& text, const std::string& language);
    // A null text is spoken as an empty one.
    static void text_To_Speech(const char* text, const std::string& language);
    static void stopSpeech();
};

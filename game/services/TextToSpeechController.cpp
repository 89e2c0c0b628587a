#include "services/TextToSpeechController.h"

#include "engine/platform/HostBridge.h"

namespace {

// The speech methods live on the host's own class, not on the configured path.
constexpr const char* kSpeechClass = "com/tovanry/Dovetide/AppActivity";

}  // namespace

void TextToSpeechController::text_To_Speech(const std::string& text, const std::string& language) {
    (void)language;
    stopSpeech();
    engine::HostBridge::instance().callStaticVoid(kSpeechClass, "PlayTextToSpeech", "(Ljava/lang/String;)V", text);
}

void TextToSpeechController::text_To_Speech(const char* text, const std::string& language) {
    text_To_Speech(std::string(text != nullptr ? text : ""), language);
}

void TextToSpeechController::stopSpeech() {
    engine::HostBridge::instance().callStaticVoid(kSpeechClass, "StopTextToSpeech", "()V");
}

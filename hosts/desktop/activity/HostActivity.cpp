/*
 * Stands in on the desktop for the mobile activity: it takes the calls the game makes to its host,
 * records them and imitates effects such as saved pictures, spoken text and rewarded videos.
 * install() either attaches a remote or registers the methods of one table with the bridge;
 * received() runs the same table for calls that arrive without the bridge. A call is recorded
 * first and acted on second. A video's reward is kept as a due time and delivered by a queued
 * main-thread task or by update(). Callbacks hold the shared State weakly and do nothing once it
 * is gone.
 */
#include "activity/HostActivity.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Image.h"

namespace host {
namespace {

constexpr const char* kTag = "host";
constexpr double kInterstitialSeconds = 2.0;
// Frames of 1/60 s add up with rounding; a due time this close counts as reached.
constexpr double kTimeSlack = 1e-6;

double now() { return engine::Director::getInstance().getTotalTime(); }

struct Registration {
    std::string classPath;
    std::string name;
    std::string signature;
};

}  // namespace

// Held by shared_ptr, with weak_ptr copies in the bridge callbacks and the queued task.
// enable_shared_from_this lets a table entry, which gets just a State&, start the reward pump.
struct HostActivity::State : std::enable_shared_from_this<HostActivity::State> {
    HostSettings settings;
    bool installed = false;
    RemoteActivity* remote = nullptr;
    std::vector<Registration> registered;
    std::vector<HostCall> calls;
    std::function<void(const HostCall&)> listener;
    std::optional<double> rewardDue;
    bool pumpPosted = false;
    double interstitialUntil = -1.0;
    bool loading = false;
    bool rectads = false;
    std::vector<std::string> saved;
    std::vector<std::string> spoken;

    // The call is in the list before the listener hears of it, so a listener that looks at calls()
    // finds it there.
    void record(const std::string& method, std::optional<std::string> arg = std::nullopt) {
        calls.push_back(HostCall{now(), method, std::move(arg)});
        if (listener) {
            // A copy: the listener may clear the list.
            const HostCall call = calls.back();
            listener(call);
        }
    }

    void deliverRewardIfDue() {
        // With a due time of 5.0, a clock at 4.9999995 already delivers, and one at 4.98 waits for
        // a later frame.
        if (!rewardDue || now() + kTimeSlack < *rewardDue) {
            return;
        }
        // Cleared before the delivery so that the same reward cannot be handed over twice.
        rewardDue.reset();
        if (remote != nullptr) {
            remote->finishRewardedVideo();
        } else {
            auto& prefs = engine::Preferences::instance();
            prefs.setBool("AllowApplovin", true);
            prefs.flush();
        }
        engine::log::info(kTag, "rewarded video finished: AllowApplovin = true");
    }

    void saveToGallery(const std::string& argument);
};

namespace {

// Runs at the start of each frame while a reward is awaited, so that the
// reward lands between frames as the real activity's write would.
void postRewardPump(const std::shared_ptr<HostActivity::State>& state) {
    // pumpPosted allows one waiting task at a time, however many requests and updates ask for one.
    if (state->pumpPosted) {
        return;
    }
    state->pumpPosted = true;
    std::weak_ptr<HostActivity::State> weak = state;
    engine::MainThreadQueue::instance().post([weak] {
        auto s = weak.lock();
        if (!s) {
            return;
        }
        // Reset before the repost below, which would otherwise return at once and end the pump.
        // Delivering the reward or uninstalling stops it.
        s->pumpPosted = false;
        s->deliverRewardIfDue();
        if (s->rewardDue && s->installed) {
            postRewardPump(s);
        }
    });
}

// With a.png present the result is a-1.png, then a-2.png and so on. An existence test that fails
// counts as absent, so an error ends the loop and is left for the copy to report.
std::string uniqueTarget(const std::filesystem::path& dir, const std::filesystem::path& name) {
    std::filesystem::path target = dir / name;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(target, ec); ++n) {
        target = dir / (name.stem().string() + "-" + std::to_string(n) + name.extension().string());
    }
    return target.string();
}

}  // namespace

// Takes off one leading slash, so "//tmp/a.png" becomes "/tmp/a.png". The picture is read before
// the folder setting is looked at, so an unreadable one is reported even with no gallery set.
void HostActivity::State::saveToGallery(const std::string& argument) {
    // The game passes "/" followed by the full path.
    const std::string path = !argument.empty() && argument.front() == '/' ? argument.substr(1) : argument;
    if (!engine::Image::load(path)) {
        engine::log::warning(kTag, "SaveImageToGallery: not a readable picture: " + path);
        return;
    }
    if (settings.galleryDir.empty()) {
        engine::log::info(kTag, "SaveImageToGallery: picture checked, no gallery folder set: " + path);
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(settings.galleryDir, ec);
    const std::string target = uniqueTarget(settings.galleryDir, std::filesystem::path(path).filename());
    if (!std::filesystem::copy_file(path, target, ec)) {
        engine::log::warning(kTag, "SaveImageToGallery: copy to " + target + " failed: " + ec.message());
        return;
    }
    saved.push_back(target);
    engine::log::info(kTag, "picture saved to " + target);
}

HostActivity::HostActivity() : state_(std::make_shared<State>()) {}

HostActivity::~HostActivity() { uninstall(); }

namespace {

// What the stand-in does for each method after recording the call.
struct MethodAct {
    const char* name;
    const char* signature;
    bool onVoicePath;  // on kVoiceClassPath, whatever the package
    void (*act)(HostActivity::State&, const std::string& arg);
};

// Serves both install() and received(), so a call acts alike either way. The acts are lambdas
// without captures, as the plain function pointer requires, and get the state as an argument.
const MethodAct kMethods[] = {
    {"showInterstitial", "()V", false,
     [](HostActivity::State& s, const std::string&) {
         s.interstitialUntil = now() + kInterstitialSeconds;
         engine::log::info(kTag, "interstitial ad shown");
     }},
    {"ShowRewardedVideo", "()V", false,
     [](HostActivity::State& s, const std::string&) {
         if (!s.settings.rewardDelay) {
             engine::log::info(kTag, "rewarded video shown; it never finishes");
             return;
         }
         // A second request while one is pending keeps the first due time: with a delay of 3 s,
         // requests at 10 and 12 give one reward at 13.
         if (!s.rewardDue) {
             s.rewardDue = now() + *s.settings.rewardDelay;
         }
         postRewardPump(s.shared_from_this());
         engine::log::info(kTag, "rewarded video shown");
     }},
    {"sendLevelCompleteStatus", "(Ljava/lang/String;)V", false,
     [](HostActivity::State&, const std::string& event) {
         engine::log::info(kTag, "level complete status: " + event);
     }},
    {"storeScreenName", "(Ljava/lang/String;)V", false, [](HostActivity::State&, const std::string&) {}},
    {"RequestPermission", "()V", false,
     [](HostActivity::State& s, const std::string&) {
         engine::log::info(kTag, s.settings.permissionGiven ? "permission given" : "permission refused");
     }},
    {"isPermissionGiven", "()Z", false, [](HostActivity::State&, const std::string&) {}},
    {"SaveImageToGallery", "(Ljava/lang/String;)V", false,
     [](HostActivity::State& s, const std::string& path) { s.saveToGallery(path); }},
    {"Open_Share_Sheet", "()V", false,
     [](HostActivity::State&, const std::string&) { engine::log::info(kTag, "share sheet opened"); }},
    {"ShowLoadingDialog", "()V", false, [](HostActivity::State& s, const std::string&) { s.loading = true; }},
    {"DismissLoadingDialog", "()V", false, [](HostActivity::State& s, const std::string&) { s.loading = false; }},
    {"StopTextToSpeech", "()V", true, [](HostActivity::State&, const std::string&) {}},
    {"PlayTextToSpeech", "(Ljava/lang/String;)V", true,
     [](HostActivity::State& s, const std::string& text) {
         s.spoken.push_back(text);
         if (s.settings.printSpeech) {
             std::printf("speak: %s\n", text.c_str());
             std::fflush(stdout);
         }
     }},
};

}  // namespace

void HostActivity::install(const HostSettings& settings) { install(settings, nullptr); }

// Begins with uninstall(), so installing again leaves no double registrations. The settings must
// be stored before className() is called, since the class path is built from the package name.
// With a remote, nothing is registered with the bridge.
void HostActivity::install(const HostSettings& settings, RemoteActivity* remote) {
    uninstall();
    state_->settings = settings;
    state_->installed = true;
    state_->remote = remote;
    if (remote != nullptr) {
        remote->attach(*this);
    }
    // The starting value that update() compares with, so that an unchanged setting is not logged
    // as a change.
    state_->rectads = engine::Preferences::instance().getBool("rectads", false);
    engine::Preferences::instance().setString("PackageNameKivo", settings.packageName);
    engine::Preferences::instance().flush();
    if (remote != nullptr) {
        remote->setPermissionGiven(settings.permissionGiven);
        return;
    }

    auto& bridge = engine::HostBridge::instance();
    const std::string activity = className();
    std::weak_ptr<State> weak = state_;
    // Each method records first, then acts; a stand-in that is gone does nothing.
    for (const MethodAct& m : kMethods) {
        const std::string classPath = m.onVoicePath ? kVoiceClassPath : activity;
        const std::string signature = m.signature;
        const std::string name = m.name;
        // The signature chooses the callback's form: ()Z returns a bool, ()V takes nothing, and
        // any other is treated as taking one string. A new table entry with a different shape
        // needs a branch of its own.
        if (signature == "()Z") {
            bridge.registerMethod(classPath, name, signature, [weak, name] {
                auto s = weak.lock();
                if (!s) {
                    return false;
                }
                s->record(name);
                return s->settings.permissionGiven;
            });
        } else if (signature == "()V") {
            bridge.registerMethod(classPath, name, signature, [weak, name, act = m.act] {
                if (auto s = weak.lock()) {
                    s->record(name);
                    act(*s, {});
                }
            });
        } else {
            bridge.registerMethod(classPath, name, signature, [weak, name, act = m.act](const std::string& text) {
                if (auto s = weak.lock()) {
                    s->record(name, text);
                    act(*s, text);
                }
            });
        }
        state_->registered.push_back({classPath, name, signature});
    }
}

// The text is copied before arg is moved into the record. A method the table does not know is
// recorded and has no further effect here.
void HostActivity::received(const std::string& method, std::optional<std::string> arg) {
    const std::string text = arg.value_or("");
    state_->record(method, std::move(arg));
    for (const MethodAct& m : kMethods) {
        if (method == m.name) {
            m.act(*state_, text);
            return;
        }
    }
}

// Returns at once when nothing is installed, so the destructor and install() need not check first.
// A pending reward is dropped, but the recorded calls, spoken texts and saved pictures stay until
// they are cleared.
void HostActivity::uninstall() {
    if (!state_->installed) {
        return;
    }
    auto& bridge = engine::HostBridge::instance();
    for (const Registration& r : state_->registered) {
        bridge.unregisterMethod(r.classPath, r.name, r.signature);
    }
    state_->registered.clear();
    state_->installed = false;
    if (state_->remote != nullptr) {
        // remote is set to null before detach() runs, so a call back into this object during
        // detach() no longer finds it.
        std::exchange(state_->remote, nullptr)->detach();
    }
    state_->rewardDue.reset();
}

bool HostActivity::isInstalled() const { return state_->installed; }
const HostSettings& HostActivity::settings() const { return state_->settings; }
std::string HostActivity::className() const { return classPathFor(state_->settings.packageName); }
void HostActivity::setPermissionGiven(bool given) {
    state_->settings.permissionGiven = given;
    if (state_->remote != nullptr) {
        state_->remote->setPermissionGiven(given);
    }
}

// A reference to the live list, which the next recorded call may reallocate; the overload below
// returns a copy.
const std::vector<HostCall>& HostActivity::calls() const { return state_->calls; }

std::vector<HostCall> HostActivity::calls(const std::string& method) const {
    std::vector<HostCall> out;
    for (const HostCall& c : state_->calls) {
        if (c.method == method) {
            out.push_back(c);
        }
    }
    return out;
}

void HostActivity::clearCalls() { state_->calls.clear(); }

void HostActivity::clearRecords() {
    state_->calls.clear();
    state_->spoken.clear();
    state_->saved.clear();
}
void HostActivity::setListener(std::function<void(const HostCall&)> listener) {
    state_->listener = std::move(listener);
}

void HostActivity::update() {
    state_->deliverRewardIfDue();
    if (state_->rewardDue) {
        postRewardPump(state_);
    }
    const bool rect = engine::Preferences::instance().getBool("rectads", false);
    if (rect != state_->rectads) {
        state_->rectads = rect;
        engine::log::info(kTag, rect ? "rectangle ad shown" : "rectangle ad hidden");
    }
}

bool HostActivity::isRewardPending() const { return state_->rewardDue.has_value(); }

// The first match wins, so a pending video hides an interstitial, and that hides the loading
// dialog. A video without a delay gets no due time; it is known from the recorded calls, so
// clearing them ends its overlay.
std::string HostActivity::overlay() const {
    if (state_->rewardDue ||
        (state_->installed && !state_->settings.rewardDelay && !calls("ShowRewardedVideo").empty())) {
        return "rewarded video";
    }
    if (now() < state_->interstitialUntil) {
        return "interstitial";
    }
    if (state_->loading) {
        return "loading";
    }
    if (state_->rectads) {
        return "rectads";
    }
    return {};
}

const std::vector<std::string>& HostActivity::savedPictures() const { return state_->saved; }
const std::vector<std::string>& HostActivity::spokenTexts() const { return state_->spoken; }

}  // namespace host

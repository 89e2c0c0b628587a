#pragma once
// The desktop stand-in for the Android activity that hosts the game: it offers
// the activity's static methods on the host bridge, writes down every call with
// the engine time, and answers the way the real activity does, through
// preferences (a finished rewarded video sets "AllowApplovin").
// Engine thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct HostCall {
    double time = 0.0;  // engine time (Director::getTotalTime) of the call
    std::string method;
    std::optional<std::string> arg;

    bool operator==(const HostCall&) const = default;
};

struct HostSettings {
    // Written to the preference "PackageNameKivo" by install(); the activity's
    // methods live on "<packageName>/AppActivity".
    std::string packageName = "com/tovanry/Dovetide";
    // Engine seconds from ShowRewardedVideo to the reward; empty: never ends.
    std::optional<double> rewardDelay = 1.0;
    bool permissionGiven = true;
    // Where SaveImageToGallery copies pictures; empty: checked, not copied.
    std::string galleryDir;
    // Spoken texts go to stdout.
    bool printSpeech = false;
};

// The activity's methods when they live elsewhere (a JVM) instead of on the
// bridge's table: the stand-in keeps its answers there.
class HostActivity;
class RemoteActivity {
public:
    virtual ~RemoteActivity() = default;
    // The activity installs (and later uninstalls) itself on the remote side.
    virtual void attach(HostActivity& activity) = 0;
    virtual void detach() = 0;
    virtual void setPermissionGiven(bool given) = 0;
    // Writes "AllowApplovin" on the remote side, as a finished video does.
    virtual void finishRewardedVideo() = 0;
};

class HostActivity {
public:
    // The voice-over always calls this path, whatever the package name.
    static constexpr const char* kVoiceClassPath = "com/tovanry/Dovetide/AppActivity";
    static std::string classPathFor(const std::string& packageName) { return packageName + "/AppActivity"; }

    HostActivity();
    ~HostActivity();
    HostActivity(const HostActivity&) = delete;
    HostActivity& operator=(const HostActivity&) = delete;

    // Writes "PackageNameKivo" and registers every method on the host bridge
    // (replacing an earlier install of this or another stand-in).
    void install(const HostSettings& settings);
    // Puts nothing on the bridge: `remote` (kept by the caller while
    // installed) receives the calls and reports each one with received().
    void install(const HostSettings& settings, RemoteActivity* remote);
    // A call the remote activity received: recorded, then answered as the
    // table's method would (rewards, gallery, speech).
    void received(const std::string& method, std::optional<std::string> arg);
    // Takes this stand-in's methods off the bridge; calls already made stay recorded.
    void uninstall();
    bool isInstalled() const;

    const HostSettings& settings() const;
    std::string className() const;
    // Changes the answer of isPermissionGiven from now on.
    void setPermissionGiven(bool given);

    const std::vector<HostCall>& calls() const;
    // The calls of one method, in order.
    std::vector<HostCall> calls(const std::string& method) const;
    void clearCalls();
    // Forgets the calls, spoken texts and saved pictures recorded so far.
    void clearRecords();
    // Hears each call as it is recorded (the runner's event log).
    void setListener(std::function<void(const HostCall&)> listener);

    // Optional per-frame hook: delivers a due reward now (it is also delivered
    // at the start of the frame in which it falls due, without this call) and
    // notices changes of the "rectads" preference.
    void update();
    bool isRewardPending() const;

    // What the window would show over the game now: "interstitial",
    // "rewarded video", "rectads", "loading" or empty.
    std::string overlay() const;
    // Pictures copied into the gallery folder, full paths, in order.
    const std::vector<std::string>& savedPictures() const;
    // Texts given to PlayTextToSpeech, in order.
    const std::vector<std::string>& spokenTexts() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace host

#pragma once
// dovetide --java-host: the host activity's methods and the shared
// preferences live in a JVM, reached through the engine's JNI bridge as on a
// phone. The Java stand-in records every call it receives; after each call
// the desktop activity reads those records back and answers as it does for
// its own table (rewards, gallery, speech), so tours and logs see the calls
// as Java saw them.

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "activity/HostActivity.h"

namespace host {

class JavaHost final : public RemoteActivity {
public:
    // Starts the VM with the stand-in's classes (`classPath`); nullptr with
    // the reason in `error` when there is no VM or no stand-in.
    static std::unique_ptr<JavaHost> start(const std::string& classPath, std::string* error);

    // A fresh stand-in, and from now on the shared preferences live in it.
    // Call after the preferences back-end is chosen (choosing one ends the sharing).
    void sharePreferences();
    // The JNI misuses the VM reported since the last call.
    std::vector<std::string> takeComplaints();

    void attach(HostActivity& activity) override;
    void detach() override;
    void setPermissionGiven(bool given) override;
    void finishRewardedVideo() override;

    // Hands the calls the stand-in recorded to the attached activity.
    void drainCalls();

private:
    explicit JavaHost(JavaVM* vm) : vm_(vm) {}
    // Calls a no-argument static method of the stand-in.
    void callStandIn(const char* name, const char* signature, bool argument = false);

    JavaVM* vm_;
    HostActivity* activity_ = nullptr;
};

}  // namespace host

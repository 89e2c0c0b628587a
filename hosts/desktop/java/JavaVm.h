#pragma once
// The process's Java VM on the desktop (on a phone the app's VM is given):
// started in-process on the first call, with JNI checking on, and everything
// it prints kept so that its complaints about JNI misuse can be read.

#include <jni.h>

#include <string>
#include <vector>

namespace host {

// The VM with `classPath` (jars or folders joined by ':'). A process has at
// most one: later calls return it and must ask for the same class path.
// nullptr, with the reason in `error`, when it cannot be started.
JavaVM* startJavaVm(const std::string& classPath, std::string* error);

// What the VM printed since the last call.
std::string takeJavaVmOutput();

// The lines of `output` in which the VM's JNI checking reports a misuse (a
// call with an exception pending, an unchecked exception, local references
// beyond capacity, a bad argument). Empty when it reported none.
std::vector<std::string> jniComplaints(const std::string& output);

}  // namespace host

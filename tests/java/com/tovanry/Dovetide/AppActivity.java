package com.tovanry.Dovetide;

import java.util.ArrayList;
import java.util.List;

/**
 * Stand-in for the host activity: the static methods the game calls, each
 * recording its name and string, a preferences store (HostPreferences), and
 * switches the tests and the desktop host set from native code.
 */
public final class AppActivity {
    private static final List<String> calls = new ArrayList<>();  // name, argument (or null), name, ...
    private static String throwingMethod = "";
    private static boolean permissionGiven = true;
    private static String lastArgument = "";
    private static Thread lastThread;

    private AppActivity() {}

    public static synchronized void record(String method, String argument) {
        calls.add(method);
        calls.add(argument);
        if (argument != null) {
            lastArgument = argument;
        }
        lastThread = Thread.currentThread();
        if (method.equals(throwingMethod)) {
            throw new IllegalStateException(method + " failed on purpose");
        }
    }

    public static void showInterstitial() { record("showInterstitial", null); }
    public static void ShowRewardedVideo() { record("ShowRewardedVideo", null); }
    public static void sendLevelCompleteStatus(String event) { record("sendLevelCompleteStatus", event); }
    public static void storeScreenName(String name) { record("storeScreenName", name); }
    public static void RequestPermission() { record("RequestPermission", null); }

    public static boolean isPermissionGiven() {
        record("isPermissionGiven", null);
        synchronized (AppActivity.class) {
            return permissionGiven;
        }
    }

    public static void SaveImageToGallery(String path) { record("SaveImageToGallery", path); }
    public static void Open_Share_Sheet() { record("Open_Share_Sheet", null); }
    public static void ShowLoadingDialog() { record("ShowLoadingDialog", null); }
    public static void DismissLoadingDialog() { record("DismissLoadingDialog", null); }
    public static void StopTextToSpeech() { record("StopTextToSpeech", null); }
    public static void PlayTextToSpeech(String text) { record("PlayTextToSpeech", text); }

    // --- switches and readings, not part of the activity ---

    /** Forgets the calls and the switches, and empties the preferences. */
    public static synchronized void reset() {
        calls.clear();
        throwingMethod = "";
        permissionGiven = true;
        lastArgument = "";
        lastThread = null;
        HostPreferences.clear();
    }

    /** The calls since the last take: name, argument (null for none), name, ... */
    public static synchronized String[] takeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    /** From now on `method` records its call and then throws; "" for none. */
    public static synchronized void throwFrom(String method) { throwingMethod = method; }

    public static synchronized void setPermissionGiven(boolean given) { permissionGiven = given; }

    /** What the activity does when a rewarded video has been watched to the end. */
    public static void finishRewardedVideo() { HostPreferences.putBoolean("AllowApplovin", true); }

    /** The code points of the last string argument, in hex: "48 1F600". */
    public static synchronized String lastArgumentCodePoints() {
        StringBuilder out = new StringBuilder();
        lastArgument.codePoints().forEach(cp -> {
            if (out.length() > 0) {
                out.append(' ');
            }
            out.append(Integer.toHexString(cp).toUpperCase());
        });
        return out.toString();
    }

    /** The UTF-16 length of the last string argument. */
    public static synchronized int lastArgumentLength() { return lastArgument.length(); }

    /** How many live threads have this name. */
    public static int threadsNamed(String name) {
        int count = 0;
        for (Thread t : Thread.getAllStackTraces().keySet()) {
            if (t.getName().equals(name)) {
                ++count;
            }
        }
        return count;
    }

    /** The name of the thread that made the last call. */
    public static synchronized String lastThreadName() { return lastThread == null ? "" : lastThread.getName(); }
}

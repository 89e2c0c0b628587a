package com.tovanry.Lacking;

/**
 * An activity that lacks most of the methods: of the voice-over it has only
 * PlayTextToSpeech, and showInterstitial takes a string here.
 */
public final class AppActivity {
    private AppActivity() {}

    public static void showInterstitial(String where) {
        com.tovanry.Dovetide.AppActivity.record("Lacking.showInterstitial", where);
    }

    public static void PlayTextToSpeech(String text) {
        com.tovanry.Dovetide.AppActivity.record("Lacking.PlayTextToSpeech", text);
    }
}

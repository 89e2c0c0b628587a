package com.tovanry.Hidden;

/** An activity only a class loader of its own can find, as an app's classes on a phone. */
public final class AppActivity {
    private AppActivity() {}

    public static void showInterstitial() { com.tovanry.Dovetide.AppActivity.record("Hidden.showInterstitial", null); }
}

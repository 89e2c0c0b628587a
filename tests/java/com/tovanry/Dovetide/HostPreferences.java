package com.tovanry.Dovetide;

import java.util.HashMap;
import java.util.Map;

/**
 * Stand-in for the activity's preferences: one map that the activity and the
 * game both write, as on a phone. Values keep their Java type.
 */
public final class HostPreferences {
    private static final Map<String, Object> values = new HashMap<>();
    private static int flushes;
    private static boolean failing;

    private HostPreferences() {}

    public static synchronized Object get(String key) {
        if (failing) {
            throw new IllegalStateException("preferences unreadable on purpose");
        }
        return values.get(key);
    }

    public static synchronized void putBoolean(String key, boolean value) { values.put(key, value); }
    public static synchronized void putInt(String key, int value) { values.put(key, value); }
    public static synchronized void putFloat(String key, float value) { values.put(key, value); }
    public static synchronized void putDouble(String key, double value) { values.put(key, value); }
    public static synchronized void putString(String key, String value) { values.put(key, value); }
    public static synchronized void remove(String key) { values.remove(key); }

    public static synchronized boolean flush() {
        ++flushes;
        return !failing;
    }

    // --- readings and switches, not part of the store ---

    public static synchronized void clear() {
        values.clear();
        flushes = 0;
        failing = false;
    }

    /** A value of a type the game does not read. */
    public static synchronized void putLong(String key, long value) { values.put(key, value); }

    /** A string of `count` copies of `c`, longer than the game reads. */
    public static synchronized void putRepeated(String key, char c, int count) {
        values.put(key, String.valueOf(c).repeat(count));
    }

    public static synchronized int flushCount() { return flushes; }

    /** From now on get throws and flush fails. */
    public static synchronized void setFailing(boolean fail) { failing = fail; }

    /** The value's Java type and text, "Boolean true"; "none" when unset. */
    public static synchronized String describe(String key) {
        Object v = values.get(key);
        return v == null ? "none" : v.getClass().getSimpleName() + " " + v;
    }
}

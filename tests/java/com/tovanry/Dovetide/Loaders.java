package com.tovanry.Dovetide;

import java.io.File;
import java.net.MalformedURLException;
import java.net.URL;
import java.net.URLClassLoader;

/** Class loaders over a jar or a class folder, for classes outside the class path. */
public final class Loaders {
    private Loaders() {}

    public static ClassLoader open(String path) throws MalformedURLException {
        return new URLClassLoader(new URL[] {new File(path).toURI().toURL()}, AppActivity.class.getClassLoader());
    }
}

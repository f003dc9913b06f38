// The JVM side of the bridge test: loads the library under test and the native test suite, then runs
// the suite, which drives the framework's calls into a fresh VVUtil host. The exit status is the suite's.
package org.tilepop.vvos;

public class BridgeTest {
    private static native int run(VVUtil host, String[] arguments);

    public static void main(String[] arguments) {
        System.loadLibrary("vvandroid");
        System.loadLibrary("vvandroid_test");
        System.exit(run(new VVUtil(), arguments));
    }
}

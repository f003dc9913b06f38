// The test host's VVUtil: the Java helper object the bridge talks to, standing in for the app's own.
// Every instance method the framework calls records its call and answers from a table that the native
// test fills; the natives are those of the library under test. Texts cross to and from the native test
// in an ASCII escape form (each character outside ASCII, and the backslash, as a backslash, "u" and the
// code point in hexadecimal within braces: U+4E2D is written with "4E2D" in braces), so
// what the host received and what it answers do not depend on the conversions under test.
package org.tilepop.vvos;

import java.lang.reflect.Method;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;

public class VVUtil {
    // [SECTION] Natives of the library
    public native void nativeInitOnGL();
    public native void nativePauseOnGL();
    public native void nativeResumeOnGL();
    public native String nativeGetCBAppIDOnUI();
    public native String nativeGetCBAppSignatureOnUI();
    public native String nativeGetAdmobIDUI();
    public native void doNeverRateGL();

    // [SECTION] Methods the framework calls
    public boolean hasSDCard() { return yes(answer("hasSDCard")); }
    public String getSDCardPath() { return answer("getSDCardPath"); }
    public boolean isShowingCBGL() { return yes(answer("isShowingCBGL")); }
    public boolean isShowingAdmobGL() { return yes(answer("isShowingAdmobGL")); }
    public boolean canShowCBGL() { return yes(answer("canShowCBGL")); }
    public boolean canShowAdmobGL() { return yes(answer("canShowAdmobGL")); }
    public void doShowCBGL() { answer("doShowCBGL"); }
    public void doShowAdmobGL() { answer("doShowAdmobGL"); }
    public void doShareScreenGL(String text, String path) { answer("doShareScreenGL", text, path); }
    public void doMsgBoxOnGL(String title, String text) { answer("doMsgBoxOnGL", title, text); }
    public String getAppID() { return answer("getAppID"); }
    public String getDeviceID() { return answer("getDeviceID"); }
    public String getAppVersionName() { return answer("getAppVersionName"); }
    public String getAppTitle() { return answer("getAppTitle"); }
    public String getAndroidOSType() { return answer("getAndroidOSType"); }
    public String getAndroidOSVersion() { return answer("getAndroidOSVersion"); }
    public String getAndroidModelType() { return answer("getAndroidModelType"); }
    public String getExeFile() { return answer("getExeFile"); }
    public String getLocaleWeekDay() { return answer("getLocaleWeekDay"); }
    public String getLanguage() { return answer("getLanguage"); }
    public String getCountry() { return answer("getCountry"); }
    public String getTimezoneInMinute() { return answer("getTimezoneInMinute"); }
    public String getLocaleDate() { return answer("getLocaleDate"); }
    public String getLocaleTime() { return answer("getLocaleTime"); }
    public String getManufacturer() { return answer("getManufacturer"); }

    // Not one of the framework's: the one method with int parameters, for the calls' int arguments.
    public void takeIntsGL(int first, String text, int last) {
        answer("takeIntsGL", Integer.toString(first), text, Integer.toString(last));
    }

    // [SECTION] Controls for the native test (all texts in the escape form)
    // The answer of a method from now on; "true" makes a boolean method answer true.
    public void setAnswer(String method, String escaped) { answers.put(method, unescape(escaped)); }
    // The next call of the method throws.
    public void throwOnce(String method) { throwing.add(method); }
    // The calls since the last take, one "method(argument|argument)" per line.
    public String takeCalls() {
        String taken = calls.toString();
        calls.setLength(0);
        return taken;
    }
    // Calls one of the library's natives from Java; the result of a string native, escaped ("" for void).
    public String callNative(String name) {
        switch (name) {
            case "nativeInitOnGL": nativeInitOnGL(); return "";
            case "nativePauseOnGL": nativePauseOnGL(); return "";
            case "nativeResumeOnGL": nativeResumeOnGL(); return "";
            case "nativeGetCBAppIDOnUI": return escape(nativeGetCBAppIDOnUI());
            case "nativeGetCBAppSignatureOnUI": return escape(nativeGetCBAppSignatureOnUI());
            case "nativeGetAdmobIDUI": return escape(nativeGetAdmobIDUI());
            case "doNeverRateGL": doNeverRateGL(); return "";
            default: throw new IllegalArgumentException("no native " + name);
        }
    }
    // The JNI signature of the public method of that name, written from the JVM's reflection.
    public static String signatureOf(String method) {
        for (Method m : VVUtil.class.getMethods()) {
            if (!m.getName().equals(method)) continue;
            StringBuilder signature = new StringBuilder("(");
            for (Class<?> parameter : m.getParameterTypes()) signature.append(descriptor(parameter));
            return signature.append(')').append(descriptor(m.getReturnType())).toString();
        }
        return "";
    }

    // [SECTION] Recording
    private final StringBuilder calls = new StringBuilder();
    private final Map<String, String> answers = new HashMap<>();
    private final Set<String> throwing = new HashSet<>();

    private String answer(String method, String... arguments) {
        calls.append(method).append('(');
        for (int i = 0; i < arguments.length; ++i) {
            if (i > 0) calls.append('|');
            calls.append(escape(arguments[i]));
        }
        calls.append(")\n");
        if (throwing.remove(method)) throw new IllegalStateException(method + " fails on purpose");
        return answers.getOrDefault(method, method + " answer");
    }

    private static boolean yes(String answer) { return answer.equals("true"); }

    static String escape(String text) {
        if (text == null) return "<null>";
        StringBuilder out = new StringBuilder();
        text.codePoints().forEach(c -> {
            if (c < 0x80 && c != '\\') out.appendCodePoint(c);
            else out.append("\\u{").append(Integer.toHexString(c).toUpperCase()).append('}');
        });
        return out.toString();
    }

    static String unescape(String text) {
        StringBuilder out = new StringBuilder();
        for (int i = 0; i < text.length(); ++i) {
            if (text.startsWith("\\u{", i)) {
                int end = text.indexOf('}', i);
                out.appendCodePoint(Integer.parseInt(text.substring(i + 3, end), 16));
                i = end;
            } else {
                out.append(text.charAt(i));
            }
        }
        return out.toString();
    }

    private static String descriptor(Class<?> type) {
        if (type.isArray()) return "[" + descriptor(type.getComponentType());
        if (type == void.class) return "V";
        if (type == boolean.class) return "Z";
        if (type == byte.class) return "B";
        if (type == char.class) return "C";
        if (type == short.class) return "S";
        if (type == int.class) return "I";
        if (type == long.class) return "J";
        if (type == float.class) return "F";
        if (type == double.class) return "D";
        return "L" + type.getName().replace('.', '/') + ";";
    }
}

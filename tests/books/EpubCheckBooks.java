// Checks every book named on the command line in one Java machine: starting one is slow.
public class EpubCheckBooks {
    public static void main(String[] args) {
        int failed = 0;
        for (String book : args) {
            System.out.println("== " + book);
            if (new com.adobe.epubcheck.tool.EpubChecker().run(new String[] {book, "--failonwarnings"}) != 0) failed++;
        }
        System.out.println(failed + " of " + args.length + " books failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}

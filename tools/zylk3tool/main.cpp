// zylk3tool: documents and printer streams of zylk3 without the editor.
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/file_save.h"
#include "platform/dos/host_input.h"
#include "tools/zylk3tool/commands.h"
#include "tools/zylk3tool/tool_files.h"
#include "tools/zylk3tool/worker_processes.h"

namespace {

// The words on many files at once, for the commands that take them.
#define BATCH_HELP(extension)                                                           \
  "Several files (or -r and directories) go under -d DIR, each output at its input's\n" \
  "own path below DIR with the extension " extension                                    \
  "; an existing output is an\n"                                                        \
  "error unless --force. The files are done N at a time (-j N; all processors unless\n" \
  "given), one that fails never stopping the others (exit code 1 at the end), with a\n" \
  "progress line on a terminal and a summary.\n"

// One row of the table that Run searches and Overview lists. Usage and Help are printed through
// data() with %s, so each must view a whole string literal, whose terminating null ends the print.
struct Command {
  std::string_view Name, Usage, Help;
  // Gets the words after the command's name. What it returns becomes the exit code unless main
  // finds standard output unwritten; a failure may instead be thrown as ToolFailure, which Run
  // turns into a message and a code.
  int (*Run)(std::span<const std::string> words);
  bool OwnH = false;  // -h is an option of the command's own, not a call for help
};

// The rows stand in the order in which the usage text lists them. A row that leaves out the last
// field has OwnH false; grep sets it, since its -h leaves the file names out of the lines.
constexpr Command Commands[] = {
    {"to-text", "to-text FILE [-o OUT] [--salvage [--escape]] | FILE... -d DIR",
     "Writes the document file FILE as UTF-8 text, one line per document line, each\n"
     "glyph as the character it shows (the cursor mark as U+2581), to OUT or to\n"
     "standard output. A document whose lines end in LF alone is refused as such.\n"
     "Of a printer stream (a print, a printer-code file) it writes the text of the\n"
     "bit images that are glyphs of the font, line by line as the document's were,\n"
     "and the printer's own characters; other images are passed over, with a note.\n"
     "--salvage reads what the editor refuses and gives back all it can: every line\n"
     "whole (past column 49 too), lines past 300, LF or CR LF ends, a file without\n"
     "the magic line read as document lines from its first line, data after a\n"
     "Ctrl-Z; a byte that no glyph shows becomes U+FFFD (--escape: \\xNN). Each\n"
     "thing salvaged is noted on standard error as FILE:LINE:COLUMN: note, and the\n"
     "exit code is 3 when anything needed salvaging (of several files: 1 if any could\n"
     "not be read, else 3 if any was salvaged, else 0).\n" BATCH_HELP(".txt"),
     RunToText},
    {"from-text", "from-text TXT -o DOC [--wrap] [--split] [--pass-over] | TXT... -d DIR",
     "Writes the UTF-8 text TXT as the document file DOC. Every character must be one\n"
     "that a glyph shows (U+2581 is the cursor mark), or --pass-over passes over those\n"
     "that none does, with a note of how many and where the first was; Ё and ё become\n"
     "Е and е. A line of more than 49 characters is an error unless --wrap breaks it\n"
     "at its last space that leaves at most 49; so are more than 300 lines, unless\n"
     "--split makes a text of more lines DOC's parts NAME-1.zy, NAME-2.zy, ... of 300\n"
     "lines each. A byte-order mark at the start is skipped.\n" BATCH_HELP(".zy"),
     RunFromText},
    {"check", "check FILE... [-r]",
     "Says of each document file \"FILE: ok (N lines)\", or one line per fault,\n"
     "FILE:LINE:COLUMN: what is wrong, for every way in which the editor would refuse\n"
     "it or change it on reading: not a document, a byte that no glyph shows, more\n"
     "than 300 lines, characters past column 49, lines that end in LF alone, data\n"
     "after an end-of-file mark. Exit code 0 when all are fine, 1 when any is not.\n"
     "-r walks directories; -j N checks N files at a time (all processors unless\n"
     "given).\n",
     RunCheck},
    {"grep", "grep PATTERN FILE... [-r] [-i] [-w] [-F] [-l | -c] [-h | -H]",
     "Prints each line of the documents and printer streams named (or found under the\n"
     "directories, with -r; standard input when none is named) whose text, as to-text\n"
     "writes it, matches the regular expression PATTERN (PCRE2's, with Unicode's\n"
     "classes), as FILE:LINE:text; the file's name only when there are several or -r\n"
     "(-H always, -h never). -i ignores case, Cyrillic's too; -w matches whole words\n"
     "only; -F takes PATTERN as it is written; -l names each file that matches, -c\n"
     "counts its matching lines. The font has no Ё: a pattern's Ё and ё are Е and е.\n"
     "A damaged document is searched in all the lines that can be read, with a note;\n"
     "under -r, files are taken by what they hold, and those that are neither\n"
     "documents nor printer streams are passed over (named, they are an error). The\n"
     "files are searched N at a time (-j N; all processors unless given), the lines\n"
     "told in the order of the files. Exit code 0 when a line matched, 1 when none\n"
     "did, 2 when a file could not be searched.\n",
     RunGrep, true},
    {"print", "print DOC [-o OUT]",
     "Writes the printer bytes that F6 sends for the document file DOC, to OUT or to\n"
     "standard output (a pipe to the printer's spooler, for one).\n",
     RunPrint},
    {"render", "render DOC -o PNG [--scale N] [--square-pixels] [--thumbnail SIZE] | DOC... -d DIR",
     "Draws the whole document file DOC as the VGA screen shows it, 49 columns and\n"
     "every line, into the picture PNG, at the shape the screen has on a 4:3 monitor:\n"
     "each screen pixel is N pixels wide (--scale N, 1 to 16) and as many rows tall\n"
     "as come nearest to 2.4 times that (2 at N = 1, 5 at N = 2, 7 at N = 3).\n"
     "--square-pixels makes each screen pixel N by N pixels instead.\n"
     "--thumbnail SIZE (16 to 1024) draws the first page of 32 lines, as the file\n"
     "manager shows it: black on white, SIZE pixels tall, in shades of grey, inside a\n"
     "thin page edge; written into the PNG file itself, which a file manager may hold\n"
     "open to read it back.\n" BATCH_HELP(".png"),
     RunRender},
    {"preview",
     "preview FILE -o OUT.pdf|OUT.png|- [--paper auto|letter|a4] [--max-pages N] | FILE... -d DIR",
     "Draws what a 9-pin ESC/P printer prints from FILE: a printer stream (the output\n"
     "of print, a printer-code file, or - for standard input), or a document (told by\n"
     "its first line, ZYLK3) as F6 prints it. A PDF of all pages (-o - writes it to\n"
     "standard output) holds over the dots, invisible, the text printed, for a PDF\n"
     "reader to find, copy and read aloud; its title is FILE's name. -o OUT.png writes\n"
     "one PNG a page at 360 pixels an inch (OUT-1.png, OUT-2.png, ...). The form is\n"
     "11 inches (66 lines). The sheet is the printer's (--paper auto, the default):\n"
     "the default paper of the queue lp prints on, else PAPERSIZE or /etc/papersize\n"
     "(PAPERCONF), else LC_PAPER, else Letter; --paper a4 or letter names it. Each\n"
     "page's ink goes on the sheet where an office printer prints all of it: at least\n"
     "5 mm in from every edge, moved as little as that takes, the dots at their true\n"
     "size, made smaller only when the ink itself does not fit (a warning says so).\n"
     "After N pages (--max-pages, 1000 unless given) the rest is passed over.\n"
     "To print every F6 and F9 of the editor on the desktop's printer:\n"
     "  ZYLK3_PRINTER='|zylk3tool preview - -o - | lp' zylk3\n" BATCH_HELP(".pdf"),
     RunPreview},
};

// Built from the table at each call, so a command added there is listed here and found by Run with
// no other change. The exit codes told at its end are general ones: grep has its own, where 1
// means that no line matched.
std::string Overview() {
  std::string text = "usage: zylk3tool COMMAND ... (COMMAND --help tells more)\n";
  for (const Command& command : Commands)
    text += "  zylk3tool " + std::string(command.Usage) + "\n";
  text +=
      "  zylk3tool --version\n"
      "A file named - is standard input, or standard output after -o (with no file\n"
      "named, standard input when it is not a terminal); an output that would replace\n"
      "its own input is refused, and one is replaced only when complete; a write that\n"
      "fails, to standard output too, is exit code 1.\n"
      "Exit codes: 0 done, 1 bad input (the message names file, line and column), 2 bad "
      "usage,\n3 salvaged (to-text --salvage).\n";
  return text;
}

// A word anywhere among the arguments counts, so "print DOC --help" shows the help and prints
// nothing. With ownH, -h is left for the command to read: "grep -h PATTERN FILE" searches, while
// "grep --help" still asks for help.
bool AsksForHelp(std::span<const std::string> words, bool ownH) {
  for (const std::string& word : words)
    if (word == "--help" || (word == "-h" && !ownH)) return true;
  return false;
}

// Takes the words without the program's name and returns the exit code. The general words are
// tried before the table, so a command named help would never be reached.
int Run(const std::vector<std::string>& words) {
  // Must come first: everything below reads words[0].
  if (words.empty()) {
    // Here the usage is a complaint and goes to standard error, so that a pipe reading the output
    // gets none of it; when asked for, just below, it is the result and goes to standard output
    // with code 0.
    std::fputs(Overview().c_str(), stderr);
    return BadUsage;
  }
  if (words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
    std::fputs(Overview().c_str(), stdout);
    return 0;
  }
  if (words[0] == "--version") {
    std::puts("zylk3tool " ZYLK3_VERSION);
    return 0;
  }
  for (const Command& command : Commands) {
    // Names are compared whole, with no abbreviations: "to" does not find to-text.
    if (words[0] != command.Name) continue;
    // A view into words, not a copy, so words must outlive the command's run. For a command given
    // alone it is an empty span, and it is left to the command to say what is lacking.
    std::span<const std::string> rest = std::span(words).subspan(1);
    // Asked before the command sees its arguments, so help is given even where the rest of the
    // line would be refused.
    if (AsksForHelp(rest, command.OwnH)) {
      std::printf("usage: zylk3tool %s\n%s", command.Usage.data(), command.Help.data());
      return 0;
    }
    try {
      // Every path from here returns, normally or through a handler, so the loop ends by itself
      // only when no name matched.
      return command.Run(rest);
    } catch (const ToolFailure& failure) {
      std::fprintf(stderr, "zylk3tool: %s: %s\n", command.Name.data(), failure.Message.c_str());
      // The usage line helps only where the words themselves were wrong; a fault in a file gets
      // the message alone.
      if (failure.Code == BadUsage)
        std::fprintf(stderr, "usage: zylk3tool %s\n", command.Usage.data());
      return failure.Code;
    } catch (const std::bad_alloc&) {
      // Made of literals alone, with no std::string built, as there may be no memory left for one.
      std::fprintf(stderr, "zylk3tool: %s: out of memory\n", command.Name.data());
      return BadInput;
    }
  }
  // The whole overview follows the message, so that the right name can be found in it.
  std::fprintf(stderr, "zylk3tool: unknown command %s\n%s", words[0].c_str(), Overview().c_str());
  return BadUsage;
}

// Told to end (Ctrl-C, SIGTERM, the terminal gone), the run leaves no half-made file
// behind: the workers remove theirs and end, then the run ends by the signal itself,
// so that its caller sees it was interrupted (exit code 128 + the signal).
void EndBySignal(int signal) {
  // The unfinished output goes first, while this process still runs: once the raised signal is
  // delivered, nothing more of it is executed.
  RemoveUnfinishedSave();
  StopWorkers(signal);
  ::raise(signal);  // the handler was reset: delivered once this returns
}

// A signal the run was started ignoring (under nohup, in the background) stays ignored.
void EndBySignals() {
  // The word struct is needed, as a function has the same name. The empty braces zero all the
  // fields that are not set below.
  struct sigaction action {
  }, before{};
  action.sa_handler = EndBySignal;
  // The default action is back before the handler starts, so the signal it raises ends the process
  // instead of calling it again. For SIGINT, which is 2, a shell then reports 130.
  action.sa_flags = static_cast<int>(SA_RESETHAND);
  sigemptyset(&action.sa_mask);
  // The first call passes no new action and so only reads the present one. The handler is
  // installed only when that reading succeeded and the signal was not being ignored.
  for (int signal : {SIGINT, SIGTERM, SIGHUP})
    if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
      ::sigaction(signal, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before anything here can open a file: a new file gets the lowest free descriptor, so in
  // a run started with descriptor 1 closed, an output could otherwise take the place of standard
  // output.
  HoldClosedStandardStreams();
  // Set before the command starts, so that an interruption at any point of its work finds the
  // handler in place.
  EndBySignals();
  // The program's own name is dropped, so the command is words[0].
  int code = Run(std::vector<std::string>(argv + 1, argv + argc));
  // What a command writes to standard output is its result: when it cannot all be
  // written (a full disk, a closed stream), the command has failed. A command that
  // failed has said so already.
  errno = 0;
  // Both tests are needed: the flush finds a failure in what was still buffered, ferror one in an
  // earlier write, after which a last flush may well succeed.
  bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
  // Only 0 and Salvaged promise a complete result, so only they give way to the failed write. Any
  // other code is kept, grep's 1 for no match among them.
  if (written || (code != 0 && code != Salvaged)) return code;
  // A write that failed earlier may have left no errno; asking again finds a closed stream.
  if (errno == 0) errno = StandardOutputFault();
  std::fprintf(stderr, "zylk3tool: standard output cannot be written: %s\n",
               errno != 0 ? std::strerror(errno) : "write error");
  // Replaces the command's success: a to-text that returned 0 onto a full disk ends with this
  // code.
  return BadInput;
}

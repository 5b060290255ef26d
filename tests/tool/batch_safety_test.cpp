// zylk3tool's batches against what a hostile box of files holds: links out of the tree,
// FIFOs, names that hold line ends and terminal codes, parts that meet other outputs,
// and runs ended by a signal or a worker's death.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/run_program.h"
#include "tools/zylk3tool/tool_files.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

RunResult Tool(std::vector<std::string> args, const std::string& directory) {
  return RunProgram({.Directory = directory, .Program = ZYLK3TOOL_BINARY, .Args = args});
}

RunResult Shell(const std::string& line, const std::string& directory) {
  return RunProgram({.Env = {{"PATH", BuildDir() + ":/usr/bin:/bin"}},
                     .Directory = directory,
                     .Program = "/bin/sh",
                     .Args = {"-c", line}});
}

std::string Damaged(const std::string& name) {
  return ReadFile(FixtureDir() + "/damaged/" + name);
}

bool IsLink(const std::string& path) {
  std::error_code error;
  return fs::is_symlink(fs::symlink_status(path, error));
}

TEST(ToolBatchSafety, OutputsAndInputsUnderRNeverFollowALink) {
  std::string dir = ScratchDir();
  fs::create_directories(dir + "/box/sub");
  fs::create_directories(dir + "/out/box");
  fs::create_directories(dir + "/elsewhere/folder");
  WriteFile(dir + "/box/a.zy", Damaged("sound.zy"));
  WriteFile(dir + "/box/sub/c.zy", Damaged("sound.zy"));
  WriteFile(dir + "/elsewhere/target.txt", "precious");
  WriteFile(dir + "/elsewhere/secret.zy", Damaged("no-last-end.zy"));
  fs::create_symlink(dir + "/elsewhere/target.txt", dir + "/out/box/a.txt");
  fs::create_symlink(dir + "/elsewhere/folder", dir + "/out/box/sub");
  fs::create_symlink(dir + "/elsewhere/secret.zy", dir + "/box/host.zy");

  RunResult run = Tool({"to-text", "--force", "-r", "box", "-d", "out"}, dir);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Stderr,
            "zylk3tool: to-text: box/host.zy: is a link, passed over under -r (named, it is "
            "followed)\n"
            "zylk3tool: to-text: out/box/sub: is a link; outputs are not written through links "
            "under -d\n"
            "zylk3tool: to-text: 2 files: 1 done, 1 failed\n");
  // The link among the outputs was replaced itself; what it led to is untouched.
  EXPECT_EQ(ReadFile(dir + "/elsewhere/target.txt"), "precious");
  EXPECT_FALSE(IsLink(dir + "/out/box/a.txt"));
  EXPECT_EQ(ReadFile(dir + "/out/box/a.txt"), Tool({"to-text", "box/a.zy"}, dir).Stdout);
  EXPECT_TRUE(fs::is_empty(dir + "/elsewhere/folder"));
  EXPECT_FALSE(fs::exists(dir + "/out/box/host.txt"));
  // Named, a link is followed as given.
  EXPECT_EQ(Tool({"to-text", "box/host.zy"}, dir).Stdout, "Аа\nБб\n");

  // Without --force a link is an output that exists, even one that leads nowhere.
  fs::create_symlink(dir + "/nowhere", dir + "/out/box/b.txt");
  WriteFile(dir + "/box/b.zy", Damaged("sound.zy"));
  RunResult kept = Tool({"to-text", "-d", "out", "box/b.zy"}, dir);
  EXPECT_EQ(kept.ExitCode, 1);
  EXPECT_NE(kept.Stderr.find("out/box/b.txt: exists already"), std::string::npos) << kept.Stderr;
  EXPECT_TRUE(IsLink(dir + "/out/box/b.txt"));

  // A text converted beside a document that is a link to a file of the home directory.
  fs::create_directories(dir + "/work");
  WriteFile(dir + "/work/b.txt", "привет\n");
  WriteFile(dir + "/profile", "PATH=/usr/bin\n");
  fs::create_symlink("../profile", dir + "/work/b.zy");
  RunResult beside = Tool({"from-text", "--force", "-r", ".", "-d", "."}, dir + "/work");
  EXPECT_EQ(beside.ExitCode, 0) << beside.Stderr;
  EXPECT_EQ(ReadFile(dir + "/profile"), "PATH=/usr/bin\n");
  EXPECT_FALSE(IsLink(dir + "/work/b.zy"));
  EXPECT_EQ(Tool({"to-text", "work/b.zy"}, dir).Stdout, "привет\n");
}

// As in /tmp: in a sticky folder open to all, another user has made each output name a
// link to a file of root's own before root runs the tool there.
TEST(ToolBatchSafety, NoOutputGoesThroughAnotherUsersLink) {
  if (geteuid() != 0) GTEST_SKIP() << "another user's link takes the superuser to make";
  std::string dir = ScratchDir();
  fs::create_directories(dir + "/shared");
  fs::permissions(dir + "/shared", fs::perms::all | fs::perms::sticky_bit);
  fs::permissions(dir, fs::perms::all);
  WriteFile(dir + "/secret", "precious");
  fs::permissions(dir + "/secret", fs::perms::owner_read | fs::perms::owner_write);
  WriteFile(dir + "/in.zy", Damaged("sound.zy"));
  WriteFile(dir + "/in.txt", "привет\n");
  WriteFile(dir + "/in.prn", Tool({"print", "in.zy"}, dir).Stdout);
  auto plant = [&](const std::string& name) {
    ASSERT_TRUE(LinkAs(Stranger, dir + "/secret", dir + "/shared/" + name));
  };
  struct Case {
    std::vector<std::string> args;
    std::string written;  // the output file, when not the -o name itself
  } cases[] = {
      {{"to-text", "../in.zy", "-o", "out.txt"}, ""},
      {{"to-text", "--salvage", "../in.zy", "-o", "salvaged.txt"}, ""},
      {{"print", "../in.zy", "-o", "out.prn"}, ""},
      {{"render", "../in.zy", "-o", "out.png"}, ""},
      {{"from-text", "../in.txt", "-o", "out.zy"}, ""},
      {{"preview", "../in.prn", "--paper", "a4", "-o", "out.pdf"}, ""},
      {{"preview", "../in.prn", "--paper", "a4", "-o", "page.png"}, "page-1.png"},
  };
  for (const Case& c : cases) {
    std::string name = c.written.empty() ? c.args.back() : c.written;
    plant(name);
    RunResult run = Tool(c.args, dir + "/shared");
    EXPECT_EQ(run.ExitCode, 0) << name << ": " << run.Stderr;
    EXPECT_FALSE(IsLink(dir + "/shared/" + name)) << name;
    EXPECT_GT(fs::file_size(dir + "/shared/" + name), 8u) << name;
  }
  EXPECT_EQ(ReadFile(dir + "/shared/out.txt"), Tool({"to-text", "in.zy"}, dir).Stdout);
  // The thumbnail goes into the file itself, which a file manager holds open: a link
  // there is refused, not renamed over.
  plant("thumb.png");
  RunResult thumbnail =
      Tool({"render", "--thumbnail", "128", "../in.zy", "-o", "thumb.png"}, dir + "/shared");
  EXPECT_EQ(thumbnail.ExitCode, 1);
  EXPECT_EQ(thumbnail.Stderr,
            "zylk3tool: render: thumb.png: is a link; the picture is not written through it\n");
  EXPECT_TRUE(IsLink(dir + "/shared/thumb.png"));
  // A link to what is no file is neither written through nor replaced: in /dev such
  // links are the system's.
  ASSERT_TRUE(LinkAs(Stranger, "/dev/null", dir + "/shared/device.prn"));
  fs::create_directory_symlink(dir, dir + "/shared/folder.txt");
  for (const auto& [name, what] :
       {std::pair<std::string, std::string>{"device.prn", "a device or a pipe"},
        {"folder.txt", "a directory"}}) {
    RunResult refused = Tool({name.ends_with(".prn") ? "print" : "to-text", "../in.zy", "-o", name},
                             dir + "/shared");
    EXPECT_EQ(refused.ExitCode, 1) << name;
    EXPECT_NE(refused.Stderr.find(name + ": is a link to " + what + ", not to a file"),
              std::string::npos)
        << refused.Stderr;
    EXPECT_TRUE(IsLink(dir + "/shared/" + name)) << name;
  }
  EXPECT_TRUE(ReadFile(dir + "/secret") == "precious") << "written through the link";
  // A folder on the way that is another user's link is not followed either.
  fs::create_directories(dir + "/rootsown");
  ASSERT_TRUE(LinkAs(Stranger, dir + "/rootsown", dir + "/shared/folder"));
  RunResult through = Tool({"to-text", "../in.zy", "-o", "folder/out.txt"}, dir + "/shared");
  EXPECT_EQ(through.ExitCode, 1);
  EXPECT_EQ(through.Stderr,
            "zylk3tool: to-text: folder/out.txt: cannot be written: Permission denied\n");
  EXPECT_TRUE(fs::is_empty(dir + "/rootsown"));
  // The standard output by its name is the standard output.
  RunResult standard = Tool({"to-text", "in.zy", "-o", "/dev/stdout"}, dir);
  EXPECT_EQ(standard.ExitCode, 0) << standard.Stderr;
  EXPECT_EQ(standard.Stdout, ReadFile(dir + "/shared/out.txt"));
}

TEST(ToolBatchSafety, APartNeverMeetsAnotherFilesOutput) {
  std::string text, shortText = "раз\nдва\nтри\nчетыре\nпять\n";
  for (int n = 1; n <= 400; ++n) text += "строка " + std::to_string(n) + "\n";
  for (bool force : {true, false}) {
    std::string dir = ScratchDir();
    WriteFile(dir + "/a.txt", text);
    WriteFile(dir + "/a-1.txt", shortText);
    std::vector<std::string> args = {"from-text", "--split", "-d", "out", "a.txt", "a-1.txt"};
    if (force) args.push_back("--force");
    RunResult run = Tool(args, dir);
    EXPECT_EQ(run.ExitCode, 1) << run.Stderr;
    EXPECT_EQ(run.Stderr,
              "zylk3tool: from-text: a.txt: its output out/a-1.zy is that of a-1.txt too\n"
              "zylk3tool: from-text: 2 files: 1 done, 1 failed\n");
    EXPECT_EQ(Tool({"to-text", "out/a-1.zy"}, dir).Stdout, shortText);
    EXPECT_FALSE(fs::exists(dir + "/out/a-2.zy")) << "no part of a job that cannot write all";
  }
}

TEST(ToolBatchSafety, AFifoIsRefusedAtOnceAndStandardInputStaysAPipe) {
  std::string dir = ScratchDir();
  WriteFile(dir + "/a.zy", Damaged("sound.zy"));
  ASSERT_EQ(mkfifo((dir + "/f.zy").c_str(), 0600), 0);
  const std::string refused = "f.zy: is a FIFO, not a regular file";
  struct Case {
    std::vector<std::string> args;
    std::string stdoutHas;
  } cases[] = {
      {{"to-text", "f.zy", "-o", "f.txt"}, ""},
      {{"check", "a.zy", "f.zy"}, "a.zy: ok (3 lines)\n"},
      {{"to-text", "--salvage", "-d", "out", "f.zy", "a.zy"}, ""},
      // As the thumbnailer runs it from a file manager.
      {{"render", "--thumbnail", "128", "f.zy", "-o", "f.png"}, ""},
      {{"preview", "f.zy", "-o", "f.pdf"}, ""},
  };
  for (const Case& c : cases) {
    RunningProgram running =
        StartProgram({.Directory = dir, .Program = ZYLK3TOOL_BINARY, .Args = c.args});
    RunResult run = FinishProgram(running, 10s);
    EXPECT_EQ(run.ExitCode, 1) << c.args[0] << ": " << run.Stderr;
    EXPECT_NE(run.Stderr.find(refused), std::string::npos) << c.args[0] << ": " << run.Stderr;
    EXPECT_EQ(run.Stdout, c.stdoutHas) << c.args[0];
  }
  EXPECT_TRUE(fs::exists(dir + "/out/a.txt"));
  EXPECT_FALSE(fs::exists(dir + "/f.png"));
  RunResult piped = Shell("zylk3tool to-text - < a.zy", dir);
  EXPECT_EQ(piped.ExitCode, 0) << piped.Stderr;
  EXPECT_EQ(piped.Stdout, Tool({"to-text", "a.zy"}, dir).Stdout);
}

// Shown is what a shell reads back as the very name, and only names that need it are
// quoted.
TEST(ToolBatchSafety, NamesThatHoldControlsAreQuotedAsAShellReadsThem) {
  struct Case {
    std::string name, shown;
  } cases[] = {
      {"ПИСЬМО.ZY", "ПИСЬМО.ZY"},
      {"a b's.zy", "a b's.zy"},
      {"bad.zy: ok (3 lines)\nfine.zy", "'bad.zy: ok (3 lines)'$'\\n''fine.zy'"},
      {"x\r\033[Kz.zy", "'x'$'\\r\\033''[Kz.zy'"},
      {"it's\x01", "'it'\\''s'$'\\001'"},
      {"\xff.zy", "$'\\377''.zy'"},
      {"c1\xc2\x85.zy", "'c1'$'\\302\\205''.zy'"},
      {"\xe2\x82", "$'\\342\\202'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(c.name), c.shown);
    if (c.shown == c.name) continue;
    RunResult read = RunProgram({.Program = "/bin/bash", .Args = {"-c", "printf %s " + c.shown}});
    EXPECT_EQ(read.Stdout, c.name) << c.shown;
  }
}

TEST(ToolBatchSafety, EveryLineOfAReportIsAboutOneFile) {
  std::string dir = ScratchDir();
  fs::create_directories(dir + "/in");
  WriteFile(dir + "/in/bad.zy: ok (3 lines)\nfine.zy", Damaged("stray-bytes.zy"));
  WriteFile(dir + "/in/x\r\033[Kz.zy", Damaged("sound.zy"));
  RunResult run = Tool({"check", "-r", "in"}, dir);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Stdout,
            "'in/bad.zy: ok (3 lines)'$'\\n''fine.zy':2:2: byte 5 stands for no glyph (a "
            "document holds 33 to 128)\n"
            "'in/bad.zy: ok (3 lines)'$'\\n''fine.zy':3:1: byte 224 stands for no glyph (a "
            "document holds 33 to 128)\n"
            "'in/bad.zy: ok (3 lines)'$'\\n''fine.zy':3:2: byte 160 stands for no glyph (a "
            "document holds 33 to 128)\n"
            "'in/x'$'\\r\\033''[Kz.zy': ok (3 lines)\n");
  RunResult salvaged = Tool({"to-text", "--salvage", "-r", "in", "-d", "out"}, dir);
  EXPECT_EQ(salvaged.ExitCode, 3);
  EXPECT_EQ(salvaged.Stderr.find('\r'), std::string::npos) << salvaged.Stderr;
  EXPECT_EQ(salvaged.Stderr.find('\033'), std::string::npos) << salvaged.Stderr;
  // Every line but the summary begins with the name as a shell would read it back.
  std::size_t lines = 0;
  for (std::size_t at = 0; at < salvaged.Stderr.size(); at = salvaged.Stderr.find('\n', at) + 1) {
    ++lines;
    EXPECT_TRUE(salvaged.Stderr.compare(at, 12, "zylk3tool: '") == 0 ||
                salvaged.Stderr.compare(at, 21, "zylk3tool: to-text: 2") == 0)
        << salvaged.Stderr.substr(at);
  }
  EXPECT_EQ(lines, 4u) << salvaged.Stderr;
}

// Ctrl-C in the terminal reaches every process of the run: the tool and its workers.
TEST(ToolBatchSafety, ARunEndedBySignalLeavesNoTemporaryFile) {
  std::string dir = ScratchDir();
  fs::create_directories(dir + "/in");
  // Long damaged lines, so that each output takes a while to write.
  std::string big = "ZYLK3\r\n" + std::string(3 << 20, 'A') + "\r\n";
  for (int n = 0; n < 24; ++n) WriteFile(dir + "/in/" + std::to_string(n) + ".zy", big);
  for (int signal : {SIGINT, SIGTERM}) {
    fs::remove_all(dir + "/out");
    // setsid leaves the tool the leader of a process group of its own, as a shell's job.
    RunningProgram running = StartProgram(
        {.Directory = dir,
         .Program = "/usr/bin/setsid",
         .Args = {ZYLK3TOOL_BINARY, "to-text", "--salvage", "-j", "3", "-r", "in", "-d", "out"}});
    auto temporary = [&] {
      std::error_code error;
      for (fs::recursive_directory_iterator it(dir + "/out", error), end; !error && it != end;
           it.increment(error))
        if (it->path().filename().string().starts_with(".zylk3-")) return true;
      return false;
    };
    bool caught = false;
    for (int i = 0; i < 2000 && !caught; ++i) {
      caught = temporary();
      if (!caught) usleep(5000);
    }
    ASSERT_TRUE(caught) << "no output was ever under way";
    ::kill(-running.Pid, signal);
    RunResult run = FinishProgram(running, 20s);
    EXPECT_EQ(run.ExitCode, 128 + signal) << run.Stderr;
    EXPECT_FALSE(temporary()) << "signal " << signal;
  }
}

// A worker that dies (here of a file size limit) takes only its own file, and the
// message names the file and the command.
TEST(ToolBatchSafety, AWorkerThatDiesNamesItsFile) {
  std::string dir = ScratchDir();
  std::string long300 = "ZYLK3\r\n";
  for (int n = 0; n < 300; ++n) long300 += std::string(49, 'A') + "\r\n";
  WriteFile(dir + "/big.zy", long300);
  WriteFile(dir + "/small.zy", Damaged("sound.zy"));
  RunResult run = Shell("ulimit -f 8; exec zylk3tool to-text -j 1 -d out small.zy big.zy", dir);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Stderr, "zylk3tool: to-text: big.zy: the worker doing it ended by signal " +
                            std::to_string(SIGXFSZ) +
                            "\n"
                            "zylk3tool: to-text: 2 files: 1 done, 1 failed\n");
  EXPECT_TRUE(fs::exists(dir + "/out/small.txt"));
}

}  // namespace

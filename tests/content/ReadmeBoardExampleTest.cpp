// The README's example of board_view shows what the viewer is for: its click takes a group, as the
// README says next to it.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ToolRun.h"
#include "support/TempDir.h"

namespace readmeboardexample {
namespace {

namespace fs = std::filesystem;

// The README's example of board_view with a click, as its words ("" when there is none), and the
// line it stands in.
std::vector<std::string> clickExample(std::string& line) {
    const std::string readme = toolrun::contents(fs::path(PELLORAN_SOURCE_DIR) / "README.md");
    const size_t at = readme.find("`board_view --click ");
    if (at == std::string::npos)
        return {};
    const size_t end = readme.find('`', at + 1);
    const size_t lineStart = readme.rfind('\n', at) + 1;
    line = readme.substr(lineStart, readme.find('\n', at) - lineStart);
    std::istringstream span(readme.substr(at + 1, end - at - 1));
    return {std::istream_iterator<std::string>(span), {}};
}

// Run as given ("/tmp" standing for a folder of the test's own), the click of the example destroys
// chips: the board's text says how many, and that is the number the README gives.
TEST(ReadmeBoardExample, TheClickOfTheExampleTakesTheGroupTheReadmeNames) {
    std::string line;
    const std::vector<std::string> words = clickExample(line);
    ASSERT_GT(words.size(), 2u) << "no board_view example with --click in the README";
    testsupport::TempDir out("readme_board");
    ASSERT_TRUE(out.ok());
    std::vector<std::string> args(words.begin() + 1, words.end());
    for (std::string& arg : args)
        if (arg.rfind("/tmp", 0) == 0)
            arg = out.path().string() + arg.substr(4);
    const toolrun::Run run = toolrun::runTool("board_view", args);
    ASSERT_EQ(run.exit, 0) << run.err;
    const std::string board = toolrun::contents(out.path() / "board.txt");
    const size_t said = board.find("destroyed=");
    ASSERT_NE(said, std::string::npos) << board;
    const std::string destroyed = board.substr(said, board.find('\n', said) - said);
    EXPECT_NE(destroyed, "destroyed=0") << "the click takes no group";
    EXPECT_NE(line.find("`" + destroyed + "` in `board.txt`"), std::string::npos)
        << "the README does not say what the click takes: " << destroyed << " in " << line;
}

}  // namespace
}  // namespace readmeboardexample

// orvanix-cli shop against the fixture server: the goods of one page, the sorted
// search that a header click starts in the window, and its mistakes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli_runner.h"
#include "support/fixture_server.h"
#include "support/paths.h"
#include "support/temp_dir.h"

namespace orvanix {
namespace {

using test::CliRun;

class CliShopTest : public test::CliFixture {
protected:
    // The server serves goods/page1.html at /search, under the shop endpoints key.
    CliShopTest() : CliFixture("shop", "/search", "goods/page1.html") {}
};

// --sort price is sent as sort=price-asc, and the keyword's bytes are all percent-encoded, ASCII
// letters included (a is %61, the space %20). The rows keep the page's order and their 序号.
TEST_F(CliShopTest, PrintsTheGoodsOfTheSortedSearch) {
    const CliRun result = run({"shop", "a b", "--sort", "price"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "序号\t商品名称\t原价\t价格\t销量\t店铺名称\t类型\t商品地址\t图片地址\n"
              "1\t中文连衣裙 2023新款\t199.00\t89.00\t2500\t旗舰店\t天猫商城\t"
              "https://detail.tmall.com/item.htm?id=11&ns=1\thttp://img.example.com/11.jpg\n"
              "2\tPlain \"quoted\" cup\t20.00\t15.50\t3\t小店\t淘宝网\t"
              "http://item.taobao.com/item.htm?id=12\thttp://img.example.com/12.png\n"
              "3\tCapital address\t5.00\t4.00\t0\t大店\t淘宝网\t"
              "https://detail.TMALL.com/item.htm?id=13\thttp://img.example.com/13.jpg\n");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].target(), "/search?q=%61%20%62&sort=price-asc&s=0");
}

// --order sorts locally once the page has arrived: the request is the same as without it, and the
// values compare as numbers, so 4.00 < 15.50 < 89.00 gives the rows 3 2 1.
TEST_F(CliShopTest, OrderSortsTheRowsOfTheSortedSearchHereByValue) {
    // 价格 89.00, 15.50, 4.00: as text "15.50" would come first.
    const CliRun result = run({"shop", "a b", "--sort", "price", "--order", "价格"});
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<std::string> numbers;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        // The first cell of every line is taken, the caption line's too, which is why 序号 leads the
        // expected list.
        numbers.push_back(line.substr(0, line.find('\t')));
    }
    EXPECT_EQ(numbers, (std::vector<std::string>{"序号", "3", "2", "1"}));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].target(), "/search?q=%61%20%62&sort=price-asc&s=0");
}

// A .invalid host never resolves. With --count 88, two pages are asked for and both fail, yet the
// status is 0, the caption line is still written, and the source line gives the page and failure
// counts with the reason.
TEST_F(CliShopTest, AHostThatIsGoneIsNamedWithTheReasonAfterTheStatusTexts) {
    std::ofstream(dir.file("endpoints.ini")) << "[endpoints]\nshop=nohost.invalid\n";
    const CliRun result = run({"shop", "x", "--count", "88"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "序号\t商品名称\t原价\t价格\t销量\t店铺名称\t类型\t商品地址\t图片地址\n");
    EXPECT_EQ(result.err,
              "状态：正在搜索中。。。。\n状态：搜索完成\n列表数量：0\n"
              "来源：nohost.invalid: 2 页 / 2 失败: 无法解析主机 nohost.invalid / 0 行\n");
}

// The program is copied into the temp folder next to an endpoints.ini, and runProgram is given no
// endpoints path. The single request shows that this beside-the-program file was read.
TEST_F(CliShopTest, TheEndpointsFileBesideTheProgramIsUsedAndItsBrokenLinesNamed) {
    const std::string program = dir.file("orvanix-cli");
    std::filesystem::copy_file(test::buildDir() + "/orvanix-cli", program);
    std::ofstream(dir.file("endpoints.ini"))
        << "[endpoints]\nshop=" << server.hostAndPort() << "\nmaker\n";
    const CliRun result = test::runProgram(program, {"shop", "x"}, "", dir.path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(
        result.err.rfind("orvanix: " + dir.file("endpoints.ini") + " 第 3 行被忽略：maker\n", 0),
        0u)
        << result.err;
}

TEST_F(CliShopTest, MistakesAreRefused) {
    // An unknown sort, a count of 40 and a --mode option are each refused with status 2 and the
    // shop usage. The empty server log shows that none of them sent a request.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"shop", "x", "--sort", "name"},
                                               {"shop", "x", "--count", "40"},
                                               {"shop", "x", "--mode", "1"}}) {
        const CliRun result = run(args);
        EXPECT_EQ(result.status, 2) << args[2];
        EXPECT_NE(result.err.find("orvanix-cli shop KEYWORD"), std::string::npos) << result.err;
    }
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace orvanix

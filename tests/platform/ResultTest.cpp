#include "Platform/Result.h"

#include <QString>
#include <gtest/gtest.h>

using namespace pinwell::platform;

namespace {
enum class Problem { tooBig, missing };

Result<int, Problem> parse(int n)
{
    if (n > 10)
        return fail(Problem::tooBig);
    return ok(n * 2);
}
} // namespace

TEST(Result, carriesValueOrError)
{
    auto good = parse(4);
    ASSERT_TRUE(good.isOk());
    EXPECT_EQ(good.value(), 8);
    auto bad = parse(11);
    ASSERT_TRUE(bad.isError());
    EXPECT_EQ(bad.error(), Problem::tooBig);
    EXPECT_EQ(bad.valueOr(-1), -1);
}

TEST(Result, sameTypeForValueAndErrorStaysApart)
{
    Result<QString, QString> value = ok(QString("v"));
    Result<QString, QString> error = fail(QString("e"));
    EXPECT_TRUE(value.isOk());
    EXPECT_TRUE(error.isError());
    EXPECT_EQ(error.error(), "e");
    EXPECT_NE(value, error);
}

TEST(Result, statusHasNoValue)
{
    Status<Problem> done = ok();
    EXPECT_TRUE(done);
    Status<Problem> failed = fail(Problem::missing);
    EXPECT_FALSE(failed);
}

// Short documents written for the document-analysis tests (UTF-8).
#ifndef KAVEL_TESTS_DOCUMENT_DOCUMENT_TEXTS_H_
#define KAVEL_TESTS_DOCUMENT_DOCUMENT_TEXTS_H_

// A news text about foldable phones: the new word is 折叠屏手机 (foldable
// phone); the reporter is 王小明, a second person 张伟; places 北京, 上海.
const char kPhoneNews[] =
    "新华社北京3月5日电 记者王小明报道：智能手机市场今年继续增长。智能手机厂商纷纷推出折叠屏手机，"
    "折叠屏手机的销量比去年翻了一番。\n"
    "分析人士认为，折叠屏手机的价格仍然偏高，但是随着技术进步，折叠屏手机将走进更多家庭。"
    "多家智能手机厂商表示，明年将推出更便宜的折叠屏手机。\n"
    "在上海举行的发布会上，张伟介绍了新款折叠屏手机的设计。他说，折叠屏手机的铰链是关键部件。\n";

// Two sentences; the first is short and weak, unless it carries a dateline.
const char kDatelineNews[] = "本报讯 今天下雨。\n折叠屏手机厂商在上海发布折叠屏手机，折叠屏手机很贵。\n";
const char kPlainNews[] = "今天下雨。\n折叠屏手机厂商在上海发布折叠屏手机，折叠屏手机很贵。\n";

// English: Apple, apple and APPLE are one word; "apple phone" recurs; the
// marks are no words.
const char kEnglishNews[] =
    "Apple released a new phone today # Analysts said the apple phone sells well -- APPLE shares "
    "rose. The phone market grows ^^ Apple phone buyers like the phone camera.";

#endif  // KAVEL_TESTS_DOCUMENT_DOCUMENT_TEXTS_H_

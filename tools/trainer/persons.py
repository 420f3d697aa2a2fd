"""Person names in the corpus: grouping the name tokens into names, the person
roles of each word, and the automaton that accepts role sequences of names."""

# Person roles (their own id space; 22 is the default role of the tagger).
SUR, G1, G2, GS, GW, PRE, TF, TM, TE, JS, JG, LC, RC, MC, BEG, END = range(16)
# Numbers and times; characters of a transliterated place or brand name; a
# surname and the first character of a two-character given name that the
# segmenter joins into one word (关中 of 关中秋).
NUM, PF, PM, PE, SG = 16, 17, 18, 19, 20
# A surname after the prefix 老/小/阿 (张 of 老张): such a name is complete, and
# the word after it is as free as after any name, which the surname of a full
# name (followed by its given name) would not allow.
PS = 21
OTHER = 22
ROLE_COUNT = 23
ROLE_NAMES = {SUR: "surname", G1: "first of two-character given name",
              G2: "second of two-character given name", GS: "one-character given name",
              GW: "two-character given name that is also a word", PRE: "prefix 老/小/阿",
              TF: "first character of a transliterated name", TM: "inner character of a transliterated name",
              TE: "last character of a transliterated name", JS: "Japanese surname",
              JG: "Japanese given-name character", LC: "word before a name", RC: "word after a name",
              MC: "word between two names", BEG: "sentence start", END: "sentence end",
              NUM: "number or time", PF: "first character of a transliterated place or brand",
              PM: "inner character of a transliterated place or brand",
              PE: "last character of a transliterated place or brand",
              SG: "surname and first given-name character as one word",
              PS: "surname after a prefix", OTHER: "other word"}
NAME_ROLES = {SUR, G1, G2, GS, GW, PRE, TF, TM, TE, JS, JG, SG, PS}
CONTEXT_ROLES = {LC, RC, MC}
# A word is a habitual name context when it stands next to names at least this
# often, and in at least this share of its occurrences.
CONTEXT_MIN_COUNT = 3
CONTEXT_MIN_SHARE = 0.1


def is_context_habit(n_context, n_total):
    return n_context >= CONTEXT_MIN_COUNT and n_context >= CONTEXT_MIN_SHARE * n_total

TAG_CHINESE, TAG_FOREIGN, TAG_JAPANESE = 24, 27, 28

COMPOUND_SURNAMES = set("欧阳 司马 诸葛 上官 司徒 东方 皇甫 令狐 南宫 夏侯 慕容 尉迟 公孙 长孙 宇文 "
                        "轩辕 端木 西门 独孤 澹台 单于 闻人 万俟 呼延 太史 申屠 赫连 钟离".split())
JAPANESE_SURNAMES = set("桥本 小渊 村山 田中 中曾根 竹下 宫泽 羽田 细川 海部 池田 山本 铃木 佐藤 渡边 "
                        "高桥 伊藤 中村 小林 加藤 吉田 山田 佐佐木 松本 井上 木村 清水 山口 阿部 石川 "
                        "前田 藤田 小川 冈田 后藤 长谷川 石井 村上 近藤 坂本 远藤 青木 藤井 西村 福田 "
                        "太田 三浦 藤原 松田 冈本 中川 中野 原田 小野 竹内 金子 和田 中山 石田 上田 "
                        "森田 柴田 酒井 工藤 横山 宫崎 宫本 内田 高木 安藤 岛田 谷口 大野 高田 丸山 "
                        "今井 河野 藤本 村田 武田 上野 杉山 增田 平野 久保 松井 小岛 岩崎 樱井 野口 "
                        "松尾 野村 木下 佐野 大西 杉本 新井 浜田 菅原 市川 水野 小山 梶山 野中 久间 "
                        "堀内 大平 福井 三冢 二阶堂 小泽 鸠山 森喜 黑泽 川端 大江 东乡 土井 加藤 "
                        "武村 船田 北川 矢野 江田 冲绳 松下 丰田 盛田 稻盛 本田 大冢 千叶 平山".split())
NAME_PREFIXES = {"老", "小", "阿"}
# Surnames seen in the corpus (learned before grouping): 老张 and 小许 are a
# prefix and a surname, 小燕 a given name.
SURNAMES = set()
SURNAME_MIN_COUNT = 3
# A word that mostly stands next to names (摄 of a photo credit) keeps no name
# role that it takes at most this often and for less than this share of its
# occurrences: such a role is an annotation slip or a rarity.
RARE_NAME_ROLE_COUNT = 2
RARE_NAME_ROLE_SHARE = 0.02
# A transliterated place or brand is shown to the role tagger as characters on
# this many of its first occurrences.
PLACE_SPLIT_OCCURRENCES = 5

# Characters common in transliterated names; a name made only of them is foreign.
TRANSLIT_CHARS = set("阿埃艾爱安奥澳巴拜班邦保鲍贝本比彼宾波伯博布查达戴丹道德迪蒂丁杜多厄恩尔法凡"
                     "菲费芬弗福盖甘冈戈格贡古圭哈海汉豪赫亨胡华霍基吉加贾杰金卡凯坎康柯科克肯库夸奎"
                     "拉莱赖兰朗劳勒雷蕾里利莉连林琳卢鲁路伦罗洛马玛迈麦曼梅门蒙米明莫默姆穆纳娜奈"
                     "南内尼涅纽努诺欧帕潘佩彭皮普齐奇乔切萨塞桑瑟森沙尚舍什施斯松苏索塔泰坦汤特滕"
                     "提图托瓦万威韦维温沃乌伍西希谢辛休雅亚扬耶伊因英尤约泽扎詹兹佐茨契夫娃丽黛琼"
                     "罗莎萨雷尤哥格鲍艾蒂纳拉姆·")


# The characters above, before the corpus adds those of its long names (which
# include ordinary characters of minority names).
LISTED_TRANSLIT_CHARS = frozenset(TRANSLIT_CHARS)


def _is_surname(word):
    return len(word) == 1 or word in COMPOUND_SURNAMES


def learn_transliteration(tokens_lists):
    """Adds the characters of long single-token names (Chinese names come as a
    surname token and a given-name token) to the transliteration characters."""
    for tokens in tokens_lists:
        for word, tag, _ in tokens:
            if tag == "nr" and (len(word) >= 3 or "·" in word) and word[:2] not in JAPANESE_SURNAMES:
                TRANSLIT_CHARS.update(word)


def learn_surnames(tokens_lists):
    """Single-character person tokens followed by another person token."""
    counts = {}
    for tokens in tokens_lists:
        for (w, tag, _), (_, nxt, _) in zip(tokens, tokens[1:]):
            if tag == "nr" and nxt == "nr" and len(w) == 1:
                counts[w] = counts.get(w, 0) + 1
    SURNAMES.update(w for w, n in counts.items() if n >= SURNAME_MIN_COUNT)


def is_transliterated(word):
    """A word written only with transliteration characters."""
    return all(c in TRANSLIT_CHARS and c != "·" for c in word)


def opens_with_surname(word):
    """A word whose first character is a surname, learned or listed."""
    return word[0] in SURNAMES or word[0] in SURNAME_LIST or word[:2] in COMPOUND_SURNAMES


def is_foreign_place(word, tag):
    """A place (ns) of three or more characters or a brand or other proper
    name (nz) of two or more, written only with transliteration characters."""
    return ((tag == "ns" and len(word) >= 3) or (tag == "nz" and len(word) >= 2)) and \
        all(c in TRANSLIT_CHARS and c != "·" for c in word)


# Last characters of village and township names; a name made of a surname and
# one or two more characters before them (刘楼村, 袁庄) reads like a person.
VILLAGE_SUFFIXES = set("村庄屯乡镇寨堡营集店铺")


def is_village(word, tag):
    """A place (ns) that starts with a surname and ends with a village or
    township suffix, two to four characters long."""
    return tag == "ns" and 2 <= len(word) <= 4 and word[0] in SURNAMES and \
        word[-1] in VILLAGE_SUFFIXES and all("\u4e00" <= c <= "\u9fff" for c in word)


def village_roles(word):
    """Place roles of the characters before the suffix, the way the segmenter
    presents an unknown village; the suffix is an ordinary word."""
    if len(word) == 2:
        return foreign_place_roles(word)
    return foreign_place_roles(word[:-1]) + [(word[-1], OTHER)]


def foreign_place_roles(word):
    return [(word[0], PF)] + [(c, PM) for c in word[1:-1]] + [(word[-1], PE)]


# A character is name-like when this share of its occurrences as a word of
# its own is inside Chinese names.
NAME_LIKE_SHARE = 0.5


# A rare place or proper noun of three characters that opens with a surname
# (辛业江/nz, 索尼亚/ns in the open list) is a person's name more often than
# not, unless it ends like a place (钟南山 stays a place).
PROPER_TAGS = {"ns", "nz"}
RARE_PROPER_COUNT = 20


def is_rare_proper_name(word, tag, count):
    return tag in PROPER_TAGS and count < RARE_PROPER_COUNT and len(word) == 3 and \
        (word[0] in SURNAMES or word[0] in SURNAME_LIST) and word[-1] not in PLACE_SUFFIXES


class NameLikeness:
    """Tells whether a word looks like a Chinese name or given name, from the
    role counts: a two-character word whose characters are mostly parts of
    names, a surname followed by such a pair, or 老, 小 or 阿 before a
    character that is mostly a surname. A list word of this shape
    would hide a name from the role tagger."""

    def __init__(self, role_emit):
        self.name = {}
        self.total = {}
        for (w, r), n in role_emit.items():
            if len(w) == 1:
                self.total[w] = self.total.get(w, 0) + n
                if r in (SUR, G1, G2, GS):
                    self.name[w] = self.name.get(w, 0) + n

    def _name_like(self, c):
        return self.name.get(c, 0) >= NAME_LIKE_SHARE * self.total.get(c, 1) and c in self.name

    def __call__(self, word, tag=None, count=0):
        if is_rare_proper_name(word, tag, count):
            return True
        if len(word) == 2 and word[0] in NAME_PREFIXES and word[1] in SURNAMES:
            return self._name_like(word[1])  # 老许, 小金: a form of address
        if len(word) == 3 and word[0] in SURNAMES:
            word = word[1:]
        return len(word) == 2 and self._name_like(word[0]) and self._name_like(word[1])


# Given names are free combinations of characters: a character seen in one
# place of a given name may stand in the others. Each place gets at least this
# share of the character's given-name count (and at least 1).
GIVEN_ROLES = (G1, G2, GS)
GIVEN_POOL_SHARE = 0.2
# A transliterated name that the lexicon holds is found whole; it may start or
# end a name written with "·". Share of its count given to those places.
FOREIGN_WORD_SHARE = 0.2
# The count of each place in a foreign name of a transliteration-like lexicon
# word that the corpus lacks.
LIST_FOREIGN_COUNT = 1
# A character that the corpus never writes as a word of its own, or at most
# this often, comes out alone mostly as a part of an unknown word; it may be
# any character of a given name.
RARE_CHARACTER_COUNT = 3
# Last characters of places and institutions gain no given-name place: after
# a surname they end a place name (王家屯) more often than a person's.
PLACE_SUFFIXES = set("村庄屯乡镇寨堡营县市区省州路街巷桥厂局院所站港湾湖河山岭坡沟")
# Surnames that a month of news may not show before a given name.
SURNAME_LIST = set("赵钱孙李周吴郑王冯陈褚卫蒋沈韩杨朱秦尤许何吕施张孔曹严华金魏陶姜戚谢邹喻柏水窦章"
                   "云苏潘葛奚范彭郎鲁韦昌马苗凤花方俞任袁柳酆鲍史唐费廉岑薛雷贺倪汤滕殷罗毕郝邬"
                   "安常乐于时傅皮卞齐康伍余元卜顾孟平黄和穆萧尹姚邵湛汪祁毛禹狄米贝明臧计伏成戴"
                   "谈宋茅庞熊纪舒屈项祝董梁杜阮蓝闵席季麻强贾路娄危江童颜郭梅盛林刁钟徐邱骆高夏"
                   "蔡田樊胡凌霍虞万支柯昝管卢莫经房裘缪干解应宗丁宣贲邓郁单杭洪包诸左石崔吉钮龚"
                   "程嵇邢滑裴陆荣翁荀羊於惠甄曲家封芮羿储靳汲邴糜松井段富巫乌焦巴弓牧隗山谷车侯"
                   "宓蓬全郗班仰秋仲伊宫宁仇栾暴甘钭厉戎祖武符刘景詹束龙叶幸司韶郜黎蓟薄印宿白怀"
                   "蒲邰从鄂索咸籍赖卓蔺屠蒙池乔阴胥能苍双闻莘党翟谭贡劳逄姬申扶堵冉宰郦雍却璩桑"
                   "桂濮牛寿通边扈燕冀郏浦尚农温别庄晏柴瞿阎充慕连茹习宦艾鱼容向古易慎戈廖庾终暨"
                   "居衡步都耿满弘匡国文寇广禄阙东欧殳沃利蔚越夔隆师巩厍聂晁勾敖融冷訾辛阚那简饶"
                   "空曾毋沙乜养鞠须丰巢关蒯相查后荆红游竺权逯盖益桓公仉督岳帅缑亢况郈有琴归海晋"
                   "楚闫法汝鄢涂钦商牟佘佴伯赏墨哈谯笪年爱阳佟言福邝冼谌栗伉辜区覃")
SURNAME_LIST_COUNT = 1
# The least count of the surname-after-prefix role of a common surname (one
# the corpus shows once or never after 老, 小 or 阿: 小金) ... The engine
# smooths a role's counts over the whole lexicon, so with the open lists'
# words one sighting is too weak a count to read 小金 as a name.
PREFIXED_SURNAME_COUNT = 2
# ... given to surnames seen at least this often before a given name; rarer
# ones are mostly ordinary characters (楼, 门) after 小.
PREFIXED_SURNAME_MIN = 20
# A rare two-character word made of characters that are often parts of given
# names may be a given name (王超英).
RARE_WORD_COUNT = 5
GIVEN_WORD_SHARE = 0.1


def _given_share(c, given, totals):
    places = given.get(c)
    return sum(places.values()) / totals[c] if places else 0.0


def smoothed_roles(kept, words, foreign_words=None, proper_words=frozenset()):
    """Name roles added to the role counts `kept` ({(word, role): count}):
    the given-name places of each character pooled, the given-name places for
    the characters of `words` (the lexicon) that are rarely a word of their
    own, the two-character given name for rare words of such characters,
    the first and last place for the transliterated names of `foreign_words`
    ({word: count}), and the surname role for listed surnames; none of the
    name places go to `proper_words` (companies, brands and places of the
    open lists). A word without
    any count gains a count of 1 as an ordinary word as well."""
    given = {}
    surname = set()
    totals = {}
    for (w, r), n in kept.items():
        if len(w) != 1:
            continue
        totals[w] = totals.get(w, 0) + n
        if r in GIVEN_ROLES:
            given.setdefault(w, {})[r] = n
        elif r == SUR:
            surname.add(w)
    added = {}
    for w, places in given.items():
        if w in PLACE_SUFFIXES:
            continue
        floor = max(1, int(GIVEN_POOL_SHARE * sum(places.values())))
        for r in GIVEN_ROLES:
            if places.get(r, 0) < floor:
                added[(w, r)] = floor
    for w in words:
        if len(w) == 1 and "\u4e00" <= w <= "\u9fff" and w not in given and \
                w not in NAME_PREFIXES and w not in PLACE_SUFFIXES and \
                kept.get((w, OTHER), 0) <= RARE_CHARACTER_COUNT:
            for r in GIVEN_ROLES:
                added[(w, r)] = 1
    for w, n in (foreign_words or {}).items():
        for r in (TF, TE):
            added[(w, r)] = max(kept.get((w, r), 0), 1, int(FOREIGN_WORD_SHARE * n))
    have_roles = {w for w, _ in kept}
    for w in words:
        if len(w) != 2 or (w, GW) in kept or w in proper_words:
            continue
        # A word the corpus never shows (an open-list word such as 景和) may be
        # a given name whenever both characters are given-name characters.
        unseen = w not in have_roles and w[0] in given and w[1] in given
        if unseen or (kept.get((w, OTHER), 0) <= RARE_WORD_COUNT and
                      _given_share(w[0], given, totals) > GIVEN_WORD_SHARE and
                      _given_share(w[1], given, totals) > GIVEN_WORD_SHARE):
            added[(w, GW)] = 1
    # A lexicon word that the corpus never shows, written only with
    # transliteration characters (法罗, 迪尼 from the open word list), may be a
    # piece of a foreign name as well.
    for w in words:
        if 2 <= len(w) <= 4 and w not in proper_words and \
                all(c in LISTED_TRANSLIT_CHARS and c != "·" for c in w) and \
                not any((w, r) in kept for r in (OTHER, TF, TM, TE)):
            for r in (TF, TM, TE):
                added.setdefault((w, r), LIST_FOREIGN_COUNT)
    for w in SURNAME_LIST - surname:
        added[(w, SUR)] = SURNAME_LIST_COUNT
    for w in surname:
        if kept.get((w, PS), 0) < PREFIXED_SURNAME_COUNT and \
                kept.get((w, SUR), 0) >= PREFIXED_SURNAME_MIN:
            added[(w, PS)] = PREFIXED_SURNAME_COUNT
    for w, _ in list(added):
        if w not in have_roles:
            added[(w, OTHER)] = 1
    return added


def keeps_name_role(count, total, context):
    """Whether a word keeps a name role taken count times, given its total
    and its count in context roles."""
    return count > RARE_NAME_ROLE_COUNT or count >= RARE_NAME_ROLE_SHARE * total or \
        2 * context < total


def _is_foreign(word):
    return "·" in word or len(word) >= 3 or (len(word) == 2 and all(c in TRANSLIT_CHARS for c in word))


def japanese_surname_of(word):
    """The surname at the start of a Japanese full name written as one token."""
    for n in (3, 2):
        if len(word) > n and word[:n] in JAPANESE_SURNAMES:
            return word[:n]
    return None


def group_names(tokens):
    """Groups runs of corpus person tokens (tag nr) into name units.
    Returns a list of units: ("word", index) for an ordinary token or
    (kind, [indices]) with kind "cn", "jp", "jpsur", "foreign", "sur", "given", "pre"."""
    units = []
    i = 0
    n = len(tokens)
    while i < n:
        if tokens[i][1] != "nr" or any(c in "0123456789０１２３４５６７８９（）" or c.isascii() or
                                       "ａ" <= c <= "ｚ" or "Ａ" <= c <= "Ｚ" for c in tokens[i][0]):
            units.append(("word", [i]))
            i += 1
            continue
        w = tokens[i][0]
        nxt = tokens[i + 1][0] if i + 1 < n and tokens[i + 1][1] == "nr" else None
        if nxt is not None and w in JAPANESE_SURNAMES and len(nxt) <= 3:
            units.append(("jp", [i, i + 1]))
            i += 2
        elif japanese_surname_of(w):
            units.append(("jp", [i]))
            i += 1
        elif w in JAPANESE_SURNAMES:
            units.append(("jpsur", [i]))
            i += 1
        elif nxt is not None and _is_surname(w) and 1 <= len(nxt) <= 2:
            units.append(("cn", [i, i + 1]))
            i += 2
        elif len(w) == 2 and w[0] in NAME_PREFIXES and w[1] in SURNAMES:
            units.append(("pre", [i]))
            i += 1
        elif _is_foreign(w):
            units.append(("foreign", [i]))
            i += 1
        elif _is_surname(w):
            if units and units[-1][0] == "word" and tokens[units[-1][1][0]][0] in NAME_PREFIXES:
                prev = units.pop()
                units.append(("pre", [prev[1][0], i]))
            else:
                units.append(("sur", [i]))
            i += 1
        else:
            units.append(("given", [i]))
            i += 1
    return units


def chinese_roles(sur, given, common_words):
    """Roles of the words a Chinese name is presented as: the surname joins
    the first given-name character when the two make a word (关中秋)."""
    if len(sur) == 1 and len(given) == 2 and sur + given[0] in common_words:
        return [(sur + given[0], SG), (given[1], G2)]
    return [(sur, SUR)] + given_roles(given, common_words)


def given_roles(given, common_words):
    """Roles of the words a given name is presented as."""
    if len(given) == 1:
        return [(given, GS)]
    if given in common_words:
        return [(given, GW)]
    return [(given[0], G1), (given[1], G2)]


def known_pieces(part, seen):
    """A transliterated name split as the segmenter would find it: the
    longest shorter names that `seen` has met (卡尔 in 斯卡尔法罗), else
    single characters."""
    pieces = []
    i = 0
    while i < len(part):
        for n in range(min(4, len(part) - 1), 1, -1):
            if i + n <= len(part) and seen[part[i:i + n]]:
                pieces.append(part[i:i + n])
                i += n
                break
        else:
            pieces.append(part[i])
            i += 1
    return pieces


def foreign_roles(name, seen=None):
    """Roles of a transliterated name: its first piece TF, its last TE, the
    others TM. The pieces are its characters; a part of a name written with
    "·" that `seen` (a counter of parts, updated here) has met before is one
    piece, as the segmenter finds it in the lexicon."""
    if seen is None:
        pieces = list(name)
    else:
        pieces = []
        parts = name.split("·")
        for k, part in enumerate(parts):
            if k:
                pieces.append("·")
            if part:
                pieces += [part] if seen[part] and len(parts) > 1 else known_pieces(part, seen)
                seen[part] += 1
    if len(pieces) == 1:
        return [(name, OTHER)]
    return [(pieces[0], TF)] + [(p, TM) for p in pieces[1:-1]] + [(pieces[-1], TE)]


def mark_context(roles, spans):
    """Gives the words around each name span their context role; `roles` is a
    list of [word, role] and `spans` the (first, last) index of each name."""
    for first, last in spans:
        if first > 0:
            r = roles[first - 1][1]
            if r == OTHER:
                roles[first - 1][1] = LC
            elif r == RC:
                roles[first - 1][1] = MC
        if last + 1 < len(roles) and roles[last + 1][1] == OTHER:
            roles[last + 1][1] = RC


def automaton():
    """The person-name automaton: (state count, accepting {state: tag id},
    transitions [(from, role, to)]). Only name roles leave the start state."""
    trans = [
        (0, SUR, 1), (1, GS, 2), (1, G1, 3), (3, G2, 4), (1, GW, 4), (0, SG, 3),
        (0, PRE, 5), (5, PS, 6),
        (0, TF, 7), (7, TM, 8), (8, TM, 8), (7, TE, 9), (8, TE, 9),
        (0, JS, 10), (10, JG, 11), (11, JG, 12), (12, JG, 13),
    ]
    accepting = {2: TAG_CHINESE, 4: TAG_CHINESE, 6: TAG_CHINESE, 9: TAG_FOREIGN,
                 11: TAG_JAPANESE, 12: TAG_JAPANESE, 13: TAG_JAPANESE}
    return 14, accepting, trans


def automaton_text():
    states, accepting, trans = automaton()
    order = sorted(accepting)
    lines = ["state count", str(states), "input count", str(ROLE_COUNT),
             "accepting states", " ".join(str(s) for s in order),
             "tag ids of the accepting states", " ".join(str(accepting[s]) for s in order),
             "transitions: state role next-state"]
    lines += ["%d\t%d\t%d" % t for t in trans]
    return "\n".join(lines) + "\n"

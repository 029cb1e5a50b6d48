#pragma once

#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramlink.h"
#include "platform/diagram/diagramsymbol.h"

#include <QString>

#include <functional>
#include <vector>

// What a drawing put on the chart, to build again without the model: a floor's bare build.
struct Drawn
{
    std::vector<zerv::DiagramSymbolDef> symbols;
    std::vector<zerv::DiagramLinkDef> links;
};

// A drawn symbol as the control would be asked to add it again.
inline zerv::DiagramSymbolDef symbolDef(const zerv::DiagramSymbol *s)
{
    return {s->className(), s->text(), s->userName(), s->userId(), s->left(), s->top(), s->width(), s->height()};
}

// The chart's symbols (of the classes symbolClass accepts, all without it) and the links that
// touch one of them; each link end names its symbol by text and the given number.
inline Drawn capture(zerv::DiagramControl &control, qint32 linkEndNumber,
                     const std::function<bool(const QString &)> &symbolClass = {})
{
    Drawn d;
    for (zerv::DiagramSymbol *s : control.symbols()) {
        if (!symbolClass || symbolClass(s->className()))
            d.symbols.push_back(symbolDef(s));
    }
    for (zerv::DiagramLink *l : control.links()) {
        if (symbolClass && !symbolClass(l->source()->className()) && !symbolClass(l->destination()->className()))
            continue;
        zerv::DiagramLinkDef def;
        def.className = l->className();
        def.userName = l->userName();
        def.userId = l->userId();
        def.source = {l->source()->text(), linkEndNumber};
        def.destination = {l->destination()->text(), linkEndNumber};
        d.links.push_back(def);
    }
    return d;
}

inline void build(zerv::DiagramControl &control, const Drawn &d)
{
    for (const zerv::DiagramSymbolDef &s : d.symbols)
        control.addSymbol(s);
    for (const zerv::DiagramLinkDef &l : d.links)
        control.addLink(l);
}

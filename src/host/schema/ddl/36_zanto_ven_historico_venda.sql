-- ZANTO_VEN.HISTORICO_VENDA_CLIENTE: the sales ledger, one row per billed
-- sales document (invoice 'NF', cash sale 'VD'). The last-sale and
-- last-purchase routines read it. Whoever issues an outgoing invoice records
-- it here too, with SEQUENCIAL_NOTA_SAIDA pointing at ZANTO_MAT.NOTA_SAIDA.

CREATE TABLE ZANTO_VEN.HISTORICO_VENDA_CLIENTE (
  SEQUENCIAL_VENDA       NUMBER(15) NOT NULL,
  CODIGO_EMPRESA         NUMBER(5) NOT NULL,
  CODIGO_CLIENTE         NUMBER(10) NOT NULL,
  CODIGO_REPRESENTANTE   NUMBER(10),
  DATA_VENDA             DATE NOT NULL,
  ESPECIE                VARCHAR2(4) NOT NULL,
  NUMERO_DOCUMENTO       NUMBER(10) NOT NULL,
  SEQUENCIAL_NOTA_SAIDA  NUMBER(15),
  VALOR_TOTAL            NUMBER(15,2) NOT NULL,
  CANCELADA              NUMBER(1) DEFAULT 0 NOT NULL,
  CONSTRAINT PK_HISTORICO_VENDA_CLIENTE PRIMARY KEY (SEQUENCIAL_VENDA)
);

-- In the last-sale order (date, then the later document of a day), so the
-- per-client read of ZANTO_VEN.ULTIMA_VENDA takes its first row unsorted;
-- CANCELADA last, so the last-purchase cache reads every client's latest
-- date from the index alone, in client order, without the table.
CREATE INDEX ZANTO_VEN.IX_HIST_VENDA_CLIENTE ON ZANTO_VEN.HISTORICO_VENDA_CLIENTE (CODIGO_CLIENTE, DATA_VENDA, SEQUENCIAL_VENDA, CANCELADA);

-- ZANTO_RH.FUNCIONARIO: the employee behind each database user, with his
-- region visibility (1 every region, 0 only those in ZANTO_FIN.REGIAO_USUARIO)
-- and his own person entity (matched against agents in team mode). Drivers of loads are employees
-- too, found by CODIGO_FUNCIONARIO.

CREATE TABLE ZANTO_RH.FUNCIONARIO (
  MATRICULA           NUMBER(10) NOT NULL,
  -- The employee's code elsewhere in the ERP (a load's driver, CODIGO_MOTORISTA).
  CODIGO_FUNCIONARIO  NUMBER(10),
  USERNAME            VARCHAR2(30),
  NOME                VARCHAR2(80) NOT NULL,
  ID_ENTIDADE         NUMBER(10),
  VISUALIZAR_REGIOES  NUMBER(1) DEFAULT 0,
  CARGO               VARCHAR2(40),
  DATA_ADMISSAO       DATE,
  CODIGO_EMPRESA      NUMBER(5),
  CONSTRAINT PK_FUNCIONARIO PRIMARY KEY (MATRICULA)
);

CREATE UNIQUE INDEX ZANTO_RH.UX_FUNCIONARIO_USERNAME ON ZANTO_RH.FUNCIONARIO (USERNAME);
